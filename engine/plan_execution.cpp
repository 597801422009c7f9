// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan_execution.h"

#include "engine/platform_error.h"

namespace engine {

namespace {

void make(const std::string& folder, const PlanStep& step, FileOperations& files) {
    if (step.kind == PlanStep::Kind::kCopy) {
        files.copyFile(folder, {.source = step.from, .target = step.to});
    } else if (step.kind == PlanStep::Kind::kChangeCase) {
        files.changeCase(folder, {.source = step.from, .target = step.to});
    } else {
        files.copyThenDelete(folder, {.source = step.from, .target = step.to});
    }
}

// Moves the steps of a cycle from `start` up to `failed` (not made) back, last first: each old
// name is free again by the time it is used, and the parked file goes home last.
void putCycleBack(const RenamePlan& plan, std::size_t start, std::size_t failed,
                  FileOperations& files) {
    for (std::size_t step = failed; step-- > start;) {
        try {
            files.copyThenDelete(plan.folder,
                                 {.source = plan.steps[step].to, .target = plan.steps[step].from});
        } catch (const PlatformError&) {
            // The failure the user hears of is the first one; what could not go back is whole
            // where it is.
            return;
        }
    }
}

}  // namespace

void carryOut(const RenamePlan& plan, FileOperations& files, PassProgress* progress) {
    for (std::size_t step = 0; step < plan.steps.size(); ++step) {
        const PlanStep::Kind kind = plan.steps[step].kind;
        try {
            if (progress != nullptr && kind != PlanStep::Kind::kUnpark) {
                progress->startFile(plan.steps[step].from);
            }
            make(plan.folder, plan.steps[step], files);
            if (progress != nullptr && kind != PlanStep::Kind::kPark) {
                progress->finishFile();
            }
        } catch (...) {
            if (plan.steps[step].cycleStart >= 0) {
                putCycleBack(plan, static_cast<std::size_t>(plan.steps[step].cycleStart), step,
                             files);
            }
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
