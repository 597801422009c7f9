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

PassRecord recordOfPass(const RenamePlan& plan, bool keepOldFiles, PassSession& session,
                        bool withIdentities) {
    PassRecord record;
    record.folder = plan.folder;
    record.keepOldFiles = keepOldFiles;
    record.hiddenPrefix = session.hiddenNamePrefix();
    if (plan.steps.empty()) {
        return record;
    }
    // Every file's identity at once: on a large pass the look-ups are most of the record's cost.
    std::vector<std::string> looked;
    if (withIdentities) {
        looked.reserve(plan.steps.size());
        for (const PlanStep& step : plan.steps) {
            if (step.kind != PlanStep::Kind::kUnpark) {
                looked.push_back(step.from);
            }
        }
    }
    const std::vector<std::optional<FileIdentity>> found =
        withIdentities ? session.files().identifyEach(plan.folder, looked)
                       : std::vector<std::optional<FileIdentity>>{};
    record.steps.reserve(plan.steps.size());
    std::size_t parked = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const PlanStep& step = plan.steps[i];
        FileIdentity file;
        if (step.kind == PlanStep::Kind::kUnpark) {
            file = record.steps[parked].file;
        } else if (withIdentities) {
            if (const std::optional<FileIdentity>& identity = found[next++]) {
                file = *identity;
            }
        }
        parked = step.kind == PlanStep::Kind::kPark ? i : parked;
        record.steps.push_back({recordedKind(step.kind), step.from, step.to, file});
    }
    return record;
}

void PassJournal::starting(const PassRecord& record, std::vector<PlanStep> plan) {
    if (record.kind == PassRecord::Kind::kPass && record.steps.empty()) {
        m_record = PassRecord{};
        return;  // nothing will change: the last pass stays the one to take back
    }
    try {
        save(record);
    } catch (const PlatformError& why) {
        if (m_whenNoRecord && !m_whenNoRecord(why)) {
            throw RunDeclined();
        }
    }
    m_record = record;
    m_plan = std::move(plan);
}

void PassJournal::ended(bool onTheDisk, FileOperations& files) noexcept {
    if (m_record.kind == PassRecord::Kind::kPass && m_record.steps.empty()) {
        return;
    }
    if (onTheDisk && m_saved) {
        try {
            m_store.amend(kFinishedMarkOffset, kFinishedMark);
            m_unfinished = false;
        } catch (const PlatformError&) {
            // Left unfinished, the record makes the next start check the folder; nothing is lost.
        }
    }
    if (m_record.kind == PassRecord::Kind::kUndo) {
        m_record = PassRecord{};
        m_last.reset();
        return;
    }
    PassOutcome outcome{m_record.folder, m_record.keepOldFiles, std::move(m_plan), {}};
    if (!onTheDisk) {
        // The drive went before all was on the disk: taken back in this run, as the next start
        // would, the pass may have left a copy cut short under its new name and hidden copies.
        outcome.hiddenPrefix = m_record.hiddenPrefix;
        outcome.cutShort = true;
    }
    outcome.before.reserve(m_record.steps.size());
    std::vector<std::string> copies;
    for (const PassRecord::Step& step : m_record.steps) {
        outcome.before.push_back(step.file);
        if (step.kind == PassRecord::Step::Kind::kCopy) {
            copies.push_back(step.to);
        }
    }
    try {
        const std::vector<std::optional<FileIdentity>> found =
            copies.empty() ? std::vector<std::optional<FileIdentity>>{}
                           : files.identifyEach(m_record.folder, copies);
        outcome.made.resize(m_record.steps.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < m_record.steps.size(); ++i) {
            if (m_record.steps[i].kind == PassRecord::Step::Kind::kCopy) {
                outcome.made[i] = found[next++];
            }
        }
    } catch (...) {
        // Not known: the undo then compares each copy's bytes with its original's.
        outcome.made.clear();
    }
    m_record = PassRecord{};
    m_last = std::move(outcome);
}

void PassJournal::close() noexcept {
    if (m_unfinished) {
        return;  // its folder may hold work that is not on the disk: the next start looks
    }
    m_store.remove();
    m_saved = false;
}

void PassJournal::save(const PassRecord& record) {
    // The record saved before stays as it was when this one cannot be saved, and so does
    // whether it is finished.
    try {
        m_store.save(formatRecord(record));
    } catch (const PlatformError&) {
        m_saved = false;
        throw;
    }
    m_saved = true;
    m_unfinished = true;
}

}  // namespace engine
