// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass_journal.h"

#include "engine/platform_error.h"

namespace engine {

namespace {

PassRecord::Step::Kind recordedKind(PlanStep::Kind kind) {
    switch (kind) {
        case PlanStep::Kind::kCopy:
            return PassRecord::Step::Kind::kCopy;
        case PlanStep::Kind::kMove:
        case PlanStep::Kind::kChangeCase:
            return PassRecord::Step::Kind::kMove;
        case PlanStep::Kind::kPark:
            return PassRecord::Step::Kind::kPark;
        case PlanStep::Kind::kUnpark:
            break;
    }
    return PassRecord::Step::Kind::kUnpark;
}

}  // namespace

void PassJournal::passStarting(const RenamePlan& plan, bool keepOldFiles, FileOperations& files) {
    m_record = PassRecord{};
    if (plan.steps.empty()) {
        return;  // nothing will change: the last pass stays the one to take back
    }
    m_record.folder = plan.folder;
    m_record.keepOldFiles = keepOldFiles;
    m_record.hiddenPrefix = files.hiddenNamePrefix();
    // Every file's identity at once: on a large pass the look-ups are most of the record's cost.
    std::vector<std::string> looked;
    looked.reserve(plan.steps.size());
    for (const PlanStep& step : plan.steps) {
        if (step.kind != PlanStep::Kind::kUnpark) {
            looked.push_back(step.from);
        }
    }
    const std::vector<std::optional<FileIdentity>> found = files.identifyEach(plan.folder, looked);
    m_record.steps.reserve(plan.steps.size());
    std::size_t parked = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const PlanStep& step = plan.steps[i];
        FileIdentity file;
        if (step.kind == PlanStep::Kind::kUnpark) {
            file = m_record.steps[parked].file;
        } else if (const std::optional<FileIdentity>& identity = found[next++]) {
            file = *identity;
        }
        parked = step.kind == PlanStep::Kind::kPark ? i : parked;
        m_record.steps.push_back({recordedKind(step.kind), step.from, step.to, file});
    }
    m_plan = plan.steps;
    save(m_record);
}

void PassJournal::passEnded() noexcept {
    if (m_record.kind != PassRecord::Kind::kPass || m_record.steps.empty()) {
        return;
    }
    markFinished();
    PassOutcome outcome{m_record.folder, m_record.keepOldFiles, std::move(m_plan), {}};
    outcome.before.reserve(m_record.steps.size());
    for (const PassRecord::Step& step : m_record.steps) {
        outcome.before.push_back(step.file);
    }
    m_record.steps.clear();
    m_last = std::move(outcome);
}

void PassJournal::undoStarting(const PassRecord& record) {
    m_record = record;
    save(m_record);
}

void PassJournal::undoEnded() noexcept {
    markFinished();
    m_record = PassRecord{};
    m_last.reset();
}

void PassJournal::close() noexcept {
    m_store.remove();
    m_saved = false;
}

void PassJournal::save(const PassRecord& record) noexcept {
    try {
        m_store.save(formatRecord(record));
        m_saved = true;
    } catch (const PlatformError&) {
        // No place for a record (a home that cannot be written): the pass runs all the same,
        // as it did before there were records, and can still be taken back in this run.
        m_saved = false;
    }
}

void PassJournal::markFinished() noexcept {
    if (!m_saved) {
        return;
    }
    try {
        m_store.amend(kFinishedMarkOffset, kFinishedMark);
    } catch (const PlatformError&) {
        // Left unfinished, the record makes the next start check the folder; nothing is lost.
    }
}

}  // namespace engine
