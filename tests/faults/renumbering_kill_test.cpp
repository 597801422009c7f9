// SPDX-License-Identifier: GPL-3.0-or-later
// A long renumbering killed with SIGKILL at many points: whatever the moment, every file is
// whole under its old name, its new one or, for the file of a cycle that was moved out of the
// way, under the visible temporary name; nothing else is left in the folder. Each kill point is
// one call of the file operations: pass_runner stops right before it, and only then is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/rename_plan.h"
#include "tests/faults/kill_points.h"
#include "tests/faults/modes.h"
#include "tests/faults/pass_runner_process.h"
#include "tests/faults/whole_files.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::Mode;
using testing_support::Contents;
using testing_support::TempFolder;

constexpr int kKillPoints = 40;

std::string nameOf(int number, int width) {
    char name[32];
    std::snprintf(name, sizeof name, "n%0*d.dat", width, number);
    return name;
}

struct Renumbering {
    const char* what;
    int files;
    int width;          ///< of the old names' numbers
    const char* start;  ///< of the new ones
    Mode mode;
};

// A folder of `r.files` numbered files, listed in byte order as pass_runner lists them, and
// the new name each is to get.
struct RenumberingFolder {
    explicit RenumberingFolder(const Renumbering& r) {
        for (int number = 1; number <= r.files; ++number) {
            const std::string name = nameOf(number, r.width);
            before[name] = testing_support::patternBytes(4096 + static_cast<size_t>(number));
            folder.write(name, before[name]);
        }
        inputs.folder = folder.path();
        for (const auto& [name, bytes] : before) {
            inputs.selectedNames.push_back(name);
        }
        faults::prepare(r.mode, inputs, links.path());
        const int first = std::atoi(r.start);
        const int width = static_cast<int>(std::string(r.start).size());
        for (std::size_t k = 0; k < inputs.selectedNames.size(); ++k) {
            renames[inputs.selectedNames[k]] = nameOf(first + static_cast<int>(k), width);
        }
    }

    TempFolder folder;
    TempFolder links;
    Contents before;
    testing_support::JpgRequest inputs;
    faults::Renames renames;
};

// How many calls of the file operations the whole renumbering makes.
long callsOfWholePass(const Renumbering& r) {
    RenumberingFolder whole(r);
    return faults::PassRunnerProcess(whole.folder.path(), false, "count", r.start).readCalls();
}

void killAtManyPoints(const Renumbering& r) {
    const long calls = callsOfWholePass(r);
    ASSERT_GE(calls, kKillPoints) << "too few calls to spread the kills over";
    int interrupted = 0;
    int parked = 0;
    faults::killAtEachPoint(
        {calls, kKillPoints}, [&](int) { return RenumberingFolder(r); },
        [&](const RenumberingFolder& pass, long call) {
            return faults::PassRunnerProcess(pass.folder.path(), false, std::to_string(call),
                                             r.start);
        },
        [&](const RenumberingFolder& pass, const faults::Kill& kill) {
            SCOPED_TRACE(std::string(r.what) + ", killed at call " + std::to_string(kill.call) +
                         " of " + std::to_string(calls) + ", " + kill.line + ", after " +
                         std::to_string(kill.done) + " changes");
            ASSERT_TRUE(kill.stopped()) << "the pass did not stop: " << kill.line;
            interrupted += kill.interrupted ? 1 : 0;

            const Contents after = pass.folder.contents();
            for (const std::string& problem :
                 faults::wholenessProblemsWithParking(pass.before, pass.renames, after)) {
                ADD_FAILURE() << problem;
            }
            parked += std::any_of(after.begin(), after.end(), [](const auto& entry) {
                return entry.first.starts_with(engine::kTemporaryPrefix);
            });
            if (r.mode == Mode::kMoveLinked) {
                EXPECT_EQ(pass.links.contents(), pass.before) << "the other links' files changed";
            }
        });
    std::printf(
        "%s: %d kills over the %ld calls of the pass, %d in its middle, %d with a file "
        "under its temporary name\n",
        r.what, kKillPoints, calls, interrupted, parked);
    EXPECT_EQ(interrupted, kKillPoints) << "a pass ended on its own before its kill";
}

TEST(KilledRenumbering, EveryNameMovingUpByOneLeavesEveryFileWhole) {
    killAtManyPoints({"a chain of 300", 300, 3, "002", Mode::kMove});
}

// n1, n10, n100, n101, … numbered from 1 in that order: a permutation of many cycles.
TEST(KilledRenumbering, CyclesLeaveEveryFileWholeOrUnderItsTemporaryName) {
    killAtManyPoints({"cycles among 300", 300, 1, "1", Mode::kMove});
}

// Each file is copied, flushed and deleted here, so fewer of them keep the test quick.
TEST(KilledRenumbering, TheLiteralOrderInAChainLeavesEveryFileWhole) {
    killAtManyPoints({"a chain of 60 with other hard links", 60, 3, "002", Mode::kMoveLinked});
}

}  // namespace
