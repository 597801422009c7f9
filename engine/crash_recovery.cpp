// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/crash_recovery.h"

#include <algorithm>
#include <set>

#include "engine/partial_copy.h"
#include "engine/rename_plan.h"

namespace engine {

PassOutcome outcomeOf(const PassRecord& record) {
    PassOutcome pass;
    pass.folder = record.folder;
    pass.keepOldFiles = record.keepOldFiles;
    pass.hiddenPrefix = record.hiddenPrefix;
    pass.cutShort = true;
    int cycleStart = -1;
    for (const PassRecord::Step& step : record.steps) {
        PlanStep planned{PlanStep::Kind::kMove, step.from, step.to, -1};
        switch (step.kind) {
            case PassRecord::Step::Kind::kCopy:
                planned.kind = PlanStep::Kind::kCopy;
                break;
            case PassRecord::Step::Kind::kMoveBack:
                // An undo takes a cycle back through its temporary name, as the pass made it.
                if (step.to.starts_with(kTemporaryPrefix)) {
                    cycleStart = static_cast<int>(pass.steps.size());
                    planned = {PlanStep::Kind::kPark, step.from, step.to, cycleStart};
                    break;
                }
                if (step.from.starts_with(kTemporaryPrefix)) {
                    planned = {PlanStep::Kind::kUnpark, step.from, step.to, cycleStart};
                    cycleStart = -1;
                    break;
                }
                planned.cycleStart = cycleStart;
                break;
            case PassRecord::Step::Kind::kMove:
                planned.cycleStart = cycleStart;
                break;
            case PassRecord::Step::Kind::kPark:
                cycleStart = static_cast<int>(pass.steps.size());
                planned = {PlanStep::Kind::kPark, step.from, step.to, cycleStart};
                break;
            case PassRecord::Step::Kind::kUnpark:
                planned = {PlanStep::Kind::kUnpark, step.from, step.to, cycleStart};
                cycleStart = -1;
                break;
            case PassRecord::Step::Kind::kRemoveCopy:
                continue;
        }
        pass.steps.push_back(planned);
        pass.before.push_back(step.file);
    }
    return pass;
}

bool folderHoldsThePass(const PassOutcome& pass, FileOperations& files) {
    try {
        for (std::size_t i = 0; i < pass.steps.size(); ++i) {
            for (const std::string* name : {&pass.steps[i].from, &pass.steps[i].to}) {
                const std::optional<FileIdentity> file = files.identify(pass.folder, *name);
                if (file && (file->sameFileAs(pass.before[i]) || file->copyOf(pass.before[i]))) {
                    return true;
                }
            }
        }
    } catch (const PlatformError&) {
        // A folder out of reach holds nothing this program can see.
    }
    return false;
}

namespace {

// The undo of the cycle that begins at `park`, added to `plan`.
void appendCycleUndo(const PassOutcome& pass, std::size_t park, FileOperations& files,
                     UndoPlan& plan) {
    PassOutcome cycle{pass.folder, pass.keepOldFiles, {}, {}, {}, pass.cutShort};
    for (std::size_t i = park; i < pass.steps.size(); ++i) {
        PlanStep step = pass.steps[i];
        step.cycleStart = 0;
        cycle.steps.push_back(step);
        cycle.before.push_back(pass.before[i]);
        if (step.kind == PlanStep::Kind::kUnpark) {
            break;
        }
    }
    UndoPlan undo = planUndo(cycle, files);
    for (UndoStep& step : undo.steps) {
        const bool planned =
            step.kind == UndoStep::Kind::kRemovePartialCopy &&
            std::any_of(plan.steps.begin(), plan.steps.end(), [&](const UndoStep& made) {
                return made.kind == step.kind && made.from == step.from;
            });
        if (!planned) {  // a copy cut short is removed once, before the parked files move
            step.file += plan.files;
            plan.steps.push_back(std::move(step));
        }
    }
    plan.files += undo.files;
    plan.leftAlone.insert(plan.leftAlone.end(), undo.leftAlone.begin(), undo.leftAlone.end());
}

}  // namespace

UndoPlan planLeaveAsIs(const PassOutcome& pass, FileOperations& files) {
    UndoPlan plan;
    plan.folder = pass.folder;
    plan.hiddenPrefix = pass.hiddenPrefix;
    // A copy cut short goes first; its name is free for a parked file after it.
    std::set<std::string> freed;
    const PartialCopies partialCopies(pass);
    for (std::size_t i = 0; i < pass.steps.size(); ++i) {
        if (const std::optional<PartialCopy> partial = partialCopies.find(i, files)) {
            plan.steps.push_back(partialCopyRemoval(pass.steps[i], *partial, plan.files++));
            freed.insert(pass.steps[i].to);
        }
    }
    for (std::size_t i = 0; i < pass.steps.size(); ++i) {
        const PlanStep& park = pass.steps[i];
        if (park.kind != PlanStep::Kind::kPark) {
            continue;
        }
        const std::optional<FileIdentity> parked = files.identify(pass.folder, park.to);
        // Parked by a copy and a delete where the file system cannot rename without replacing.
        if (!parked || !(parked->sameFileAs(pass.before[i]) || parked->copyOf(pass.before[i]))) {
            continue;  // not parked now
        }
        const std::string* newName = &park.to;  // none found: not free, it is the parked one
        for (const PlanStep& step : pass.steps) {
            if (step.kind == PlanStep::Kind::kUnpark && step.from == park.to) {
                newName = &step.to;
            }
        }
        const std::string* home = nullptr;
        for (const std::string* name : {newName, &park.from}) {
            if (home == nullptr &&
                (freed.contains(*name) || !files.nameExists(pass.folder, *name))) {
                home = name;
            }
        }
        if (home == nullptr) {
            // Both names taken by files of its own cycle, moved part way: the cycle goes back,
            // as a cycle does when it fails.
            appendCycleUndo(pass, i, files, plan);
            continue;
        }
        plan.steps.push_back(
            {UndoStep::Kind::kMoveBack, park.to, *home, *parked, plan.files++, true, true});
    }
    return plan;
}

}  // namespace engine
