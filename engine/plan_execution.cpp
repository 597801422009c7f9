// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan_execution.h"

#include <exception>
#include <optional>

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

// Whether the step moves a file into a name that another file of the plan leaves, or leaves a
// name that another file takes: a link of a chain or a cycle, which must end as a whole.
bool linked(const RenamePlan& plan, std::size_t step) {
    const PlanStep& at = plan.steps[step];
    if (at.kind == PlanStep::Kind::kCopy) {
        return false;
    }
    if (at.cycleStart >= 0) {
        return true;
    }
    return (step > 0 && plan.steps[step - 1].from == at.to) ||
           (step + 1 < plan.steps.size() && plan.steps[step + 1].to == at.from);
}

// A move whose delete was refused leaves the old name and the copy it made under the new one.
// That copy goes (only while it is exactly what the move made), so that the file is as it was:
// under its old name alone.
void removeLeftCopy(const std::string& folder, const PlanStep& step, FileOperations& files) {
    try {
        const std::optional<FileIdentity> original = files.identify(folder, step.from);
        const std::optional<FileIdentity> copy = files.identify(folder, step.to);
        if (original && copy && copy->copyOf(*original)) {
            files.removeCopy(folder, step.to, *copy);
        }
    } catch (const PlatformError&) {
        // Both names hold the file whole; the failure the user hears of is the step's.
    }
}

// Not a name found taken at the last moment: what is under it then is another program's.
bool mayHaveLeftACopy(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PlatformError& error) {
        return error.number() != kFileAlreadyExists;
    } catch (...) {
        return false;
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
            if (linked(plan, step) && mayHaveLeftACopy(std::current_exception())) {
                removeLeftCopy(plan.folder, plan.steps[step], files);
            }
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
