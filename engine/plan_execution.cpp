// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan_execution.h"

#include "engine/platform_error.h"

namespace engine {

namespace {

void make(const std::string& folder, const PlanStep& step, FileOperations& files) {
    if (step.kind == PlanStep::Kind::kCopy) {
        files.copyFile(folder, {.source = step.from, .target = step.to});
    } else {
        files.copyThenDelete(folder, {.source = step.from, .target = step.to});
    }
}

// Moves the steps of a cycle from `start` up to `failed` (not made) back, last first: each old
// name is free again by the time it is used, and the parked file goes home last. Returns how
// many of the files it moved back had their new names.
int putCycleBack(const RenamePlan& plan, std::size_t start, std::size_t failed,
                 FileOperations& files) {
    int back = 0;
    for (std::size_t step = failed; step-- > start;) {
        try {
            files.copyThenDelete(plan.folder,
                                 {.source = plan.steps[step].to, .target = plan.steps[step].from});
        } catch (const PlatformError&) {
            // The failure the user hears of is the first one; what could not go back is whole
            // where it is.
            return back;
        }
        back += plan.steps[step].kind == PlanStep::Kind::kPark ? 0 : 1;
    }
    return back;
}

// Names the file a step handles in `cause`, unless something nearer the failure did: by its old
// name and the new name it is to get, a cycle's parked file so too, not by its temporary name.
void nameTheFile(const RenamePlan& plan, std::size_t step, FailureCause& cause) {
    if (!cause.oldName.empty()) {
        return;
    }
    const PlanStep& made = plan.steps[step];
    cause.oldName = made.from;
    cause.newName = made.to;
    if (made.kind != PlanStep::Kind::kPark && made.kind != PlanStep::Kind::kUnpark) {
        return;
    }
    for (const PlanStep& other : plan.steps) {
        if (other.cycleStart == made.cycleStart && other.kind == PlanStep::Kind::kPark) {
            cause.oldName = other.from;
        }
        if (other.cycleStart == made.cycleStart && other.kind == PlanStep::Kind::kUnpark) {
            cause.newName = other.to;
        }
    }
}

}  // namespace

void carryOut(const RenamePlan& plan, FileOperations& files, PassProgress* progress,
              CarryOutTally* tally) {
    CarryOutTally unused;
    CarryOutTally& done = tally != nullptr ? *tally : unused;
    const auto putBack = [&](std::size_t failed) {
        if (plan.steps[failed].cycleStart >= 0) {
            done.renamed -= putCycleBack(
                plan, static_cast<std::size_t>(plan.steps[failed].cycleStart), failed, files);
        }
    };
    for (std::size_t step = 0; step < plan.steps.size(); ++step) {
        const PlanStep::Kind kind = plan.steps[step].kind;
        try {
            if (progress != nullptr && kind != PlanStep::Kind::kUnpark) {
                progress->startFile(plan.steps[step].from);
            }
            done.touched = true;
            make(plan.folder, plan.steps[step], files);
            if (kind != PlanStep::Kind::kPark) {
                ++done.renamed;
                if (progress != nullptr) {
                    progress->finishFile();
                }
            }
        } catch (PlatformError& error) {
            nameTheFile(plan, step, error.cause());
            putBack(step);
            throw;
        } catch (...) {
            putBack(step);
            throw;
        }
    }
}

int filesToHandle(const RenamePlan& plan) {
    int files = 0;
    for (const PlanStep& step : plan.steps) {
        files += step.kind == PlanStep::Kind::kPark ? 0 : 1;
    }
    return files;
}

}  // namespace engine
