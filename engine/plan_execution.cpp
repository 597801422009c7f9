// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan_execution.h"

#include <exception>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// The file a step handles, by its old name and the new name it is to get: a cycle's parked file
// so too, not by its temporary name.
std::pair<std::string, std::string> fileOf(const RenamePlan& plan, std::size_t step) {
    const PlanStep& made = plan.steps[step];
    std::pair<std::string, std::string> names{made.from, made.to};
    if (made.kind != PlanStep::Kind::kPark && made.kind != PlanStep::Kind::kUnpark) {
        return names;
    }
    for (const PlanStep& other : plan.steps) {
        if (other.cycleStart == made.cycleStart && other.kind == PlanStep::Kind::kPark) {
            names.first = other.from;
        }
        if (other.cycleStart == made.cycleStart && other.kind == PlanStep::Kind::kUnpark) {
            names.second = other.to;
        }
    }
    return names;
}

// What a file counts for in the progress: the bytes its copy moves, and a share of its own for
// the work every file costs, so that a pass of small files moves file by file. A move is a
// rename, which moves no data. A cycle's parked file, whose two steps hear of it as one file
// around the others' steps, counts for nothing.
constexpr long long kFileWeight = 64 << 10;

std::vector<long long> weigh(const RenamePlan& plan, FileOperations& files) {
    std::vector<long long> weights;
    weights.reserve(plan.steps.size());
    for (const PlanStep& step : plan.steps) {
        const bool parked =
            step.kind == PlanStep::Kind::kPark || step.kind == PlanStep::Kind::kUnpark;
        weights.push_back(parked ? 0
                          : step.kind == PlanStep::Kind::kCopy
                              ? kFileWeight + files.dataSize(plan.folder, step.from)
                              : kFileWeight);
    }
    return weights;
}

}  // namespace

void carryOut(const RenamePlan& plan, FileOperations& files, PassProgress* progress,
              CarryOutTally* tally) {
    CarryOutTally unused;
    CarryOutTally& done = tally != nullptr ? *tally : unused;
    // Called while the step's failure is being handled.
    const auto putBack = [&](std::size_t failed) {
        if (linked(plan, failed) && mayHaveLeftACopy(std::current_exception())) {
            removeLeftCopy(plan.folder, plan.steps[failed], files);
        }
        if (plan.steps[failed].cycleStart >= 0) {
            done.renamed -= putCycleBack(
                plan, static_cast<std::size_t>(plan.steps[failed].cycleStart), failed, files);
        }
    };
    std::vector<long long> weights;
    if (progress != nullptr) {
        weights = weigh(plan, files);
        progress->setTotalWeight(std::accumulate(weights.begin(), weights.end(), 0LL));
    }
    for (std::size_t step = 0; step < plan.steps.size(); ++step) {
        const PlanStep::Kind kind = plan.steps[step].kind;
        try {
            if (progress != nullptr && kind != PlanStep::Kind::kUnpark) {
                const auto [oldName, newName] = fileOf(plan, step);
                progress->startFile(oldName, newName, weights[step]);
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
            if (error.cause().oldName.empty()) {
                std::tie(error.cause().oldName, error.cause().newName) = fileOf(plan, step);
            }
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
