// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/partial_copy.h"

#include "engine/undo_plan.h"

namespace engine {

PartialCopies::PartialCopies(const PassOutcome& pass) : m_pass(pass) {
    if (!pass.cutShort) {
        return;  // nothing to look for
    }
    for (const FileIdentity& file : pass.before) {
        m_files.emplace(file.device, file.inode);
        m_contents.emplace(file.size, file.modified);
    }
    for (std::size_t i = 0; i < pass.steps.size(); ++i) {
        m_movedFrom[pass.steps[i].from].push_back(i);
    }
}

std::optional<PartialCopy> PartialCopies::find(std::size_t step, FileOperations& files) const {
    const PlanStep& planned = m_pass.steps[step];
    // A change of letter case gives the file its own name: nothing is copied to another.
    if (!m_pass.cutShort || planned.kind == PlanStep::Kind::kChangeCase) {
        return std::nullopt;
    }
    const FileIdentity& before = m_pass.before[step];
    const std::optional<FileIdentity> target = files.identify(m_pass.folder, planned.to);
    if (!target || target->size > before.size) {
        return std::nullopt;
    }
    // A file of the pass (the same device and inode), or a finished copy of one (the same size
    // and modification time, as unchangedContents compares them).
    if (m_files.contains({target->device, target->inode}) ||
        m_contents.contains({target->size, target->modified})) {
        return std::nullopt;
    }
    // A name an earlier step moved a file away from holds what came after only once that file
    // is whole under its new name.
    if (const auto moved = m_movedFrom.find(planned.to); moved != m_movedFrom.end()) {
        for (const std::size_t i : moved->second) {
            if (i >= step) {
                break;
            }
            const std::optional<FileIdentity> now =
                files.identify(m_pass.folder, m_pass.steps[i].to);
            if (!now || !unchangedContents(*now, m_pass.before[i])) {
                return std::nullopt;
            }
        }
    }
    const std::optional<FileIdentity> source = files.identify(m_pass.folder, planned.from);
    if (!source || !unchangedContents(*source, before) || source->sameFileAs(*target)) {
        return std::nullopt;
    }
    return PartialCopy{*target, *source};
}

}  // namespace engine
