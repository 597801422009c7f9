// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/partial_copy.h"

#include "engine/undo_plan.h"

namespace engine {

std::optional<PartialCopy> findPartialCopy(const PassOutcome& pass, std::size_t step,
                                           FileOperations& files) {
    const PlanStep& planned = pass.steps[step];
    // A change of letter case gives the file its own name: nothing is copied to another.
    if (!pass.cutShort || planned.kind == PlanStep::Kind::kChangeCase) {
        return std::nullopt;
    }
    const FileIdentity& before = pass.before[step];
    const std::optional<FileIdentity> target = files.identify(pass.folder, planned.to);
    if (!target || target->size > before.size) {
        return std::nullopt;
    }
    for (const FileIdentity& file : pass.before) {
        if (target->sameFileAs(file) || unchangedContents(*target, file)) {
            return std::nullopt;  // a file of the pass, or a finished copy of one
        }
    }
    // A name an earlier step moved a file away from holds what came after only once that file
    // is whole under its new name.
    for (std::size_t i = 0; i < step; ++i) {
        if (pass.steps[i].from != planned.to) {
            continue;
        }
        const std::optional<FileIdentity> moved = files.identify(pass.folder, pass.steps[i].to);
        if (!moved || !unchangedContents(*moved, pass.before[i])) {
            return std::nullopt;
        }
    }
    const std::optional<FileIdentity> source = files.identify(pass.folder, planned.from);
    if (!source || !unchangedContents(*source, before) || source->sameFileAs(*target)) {
        return std::nullopt;
    }
    return PartialCopy{*target, *source};
}

}  // namespace engine
