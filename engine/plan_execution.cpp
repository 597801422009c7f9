// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan_execution.h"

#include "engine/platform_error.h"

namespace engine {

namespace {

void make(const std::string& folder, const PlanStep& step, FileOperations& files) {
    if (step.kind == PlanStep::Kind::kCopy) {
        files.copyFile(folder, step.from, step.to);
    } else {
        files.copyThenDelete(folder, step.from, step.to);
    }
}

// Moves the steps of a cycle from `start` up to `failed` (not made) back, last first: each old
// name is free again by the time it is used, and the parked file goes home last.
void putCycleBack(const RenamePlan& plan, std::size_t start, std::size_t failed,
                  FileOperations& files) {
    for (std::size_t step = failed; step-- > start;) {
        try {
            files.copyThenDelete(plan.folder, plan.steps[step].to, plan.steps[step].from);
        } catch (const PlatformError&) {
            // The failure the user hears of is the first one; what could not go back is whole
            // where it is.
            return;
        }
    }
}

}  // namespace

void carryOut(const RenamePlan& plan, FileOperations& files) {
    for (std::size_t step = 0; step < plan.steps.size(); ++step) {
        try {
            make(plan.folder, plan.steps[step], files);
        } catch (...) {
            if (plan.steps[step].cycleStart >= 0) {
                putCycleBack(plan, static_cast<std::size_t>(plan.steps[step].cycleStart), step,
                             files);
            }
            throw;
        }
    }
}

}  // namespace engine
