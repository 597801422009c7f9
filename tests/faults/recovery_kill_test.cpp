// SPDX-License-Identifier: GPL-3.0-or-later
// A pass killed with SIGKILL at many points, then put right from the record it left, as the
// program does at its next start: 元に戻す gives back exactly the folder before the pass, name for
// name and byte for byte; そのまま leaves every file whole under its old or its new name with no
// temporary. Each kill point is one call of the file operations: pass_runner stops right before
// it, and only then is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/crash_recovery.h"
#include "engine/undo.h"
#include "platform/posix_file_operations.h"
#include "platform/record_file.h"
#include "tests/faults/kill_points.h"
#include "tests/faults/modes.h"
#include "tests/faults/pass_runner_process.h"
#include "tests/faults/whole_files.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::Mode;
using testing_support::Contents;
using testing_support::TempFolder;

constexpr int kKillPoints = 16;  // for each kind of pass and each answer

enum class Answer { kUndo, kLeaveAsIs };

struct Kind {
    const char* what;
    Mode mode;
    std::vector<std::string> names;
    const char* start;
};

// The old files' names in byte order, as pass_runner lists them.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

const Kind kKinds[] = {
    {"keep ticked", Mode::kKeep, faults::namesNumbered("f%03d", 0, 30), "1"},
    {"keep not ticked", Mode::kMove, faults::namesNumbered("f%03d", 0, 30), "1"},
    {"the literal order", Mode::kMoveLinked, faults::namesNumbered("f%03d", 0, 12), "1"},
    // n0.dat … n29.dat numbered from 1: one chain, run from its top down.
    {"a chain", Mode::kMove, faults::namesNumbered("n%d.dat", 0, 30), "1"},
    // n1.dat … n12.dat listed in byte order (n1, n10, n11, n12, n2, …) numbered from 1: cycles.
    {"cycles", Mode::kMove, faults::namesNumbered("n%d.dat", 1, 12), "1"},
};

struct KilledPass {
    KilledPass(const Kind& kind) {
        for (std::size_t i = 0; i < kind.names.size(); ++i) {
            before[kind.names[i]] = testing_support::patternBytes(3000 + i * 97).substr(i) +
                                    (i % 5 == 2 ? testing_support::patternBytes(200000) : "");
            folder.write(kind.names[i], before[kind.names[i]]);
        }
        inputs.folder = folder.path();
        inputs.selectedNames = sorted(kind.names);
        faults::prepare(kind.mode, inputs, links.path());
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    }
    std::string stateFolder() const { return state.path() + "/zurario"; }

    TempFolder folder;
    TempFolder links;
    TempFolder state;
    Contents before;
    testing_support::JpgRequest inputs;
};

// What is killed: the pass, or its undo once the pass has finished.
enum class Killed { kPass, kUndo };

faults::PassRunnerProcess runnerOver(const KilledPass& pass, const Kind& kind, Killed killed,
                                     const std::string& how) {
    std::vector<std::string> argv{PASS_RUNNER, pass.folder.path(),
                                  pass.inputs.keepOldFiles ? "keep" : "move", how, kind.start};
    if (killed == Killed::kUndo) {
        argv.emplace_back("undo");
    }
    return faults::PassRunnerProcess(argv);
}

long callsOf(const Kind& kind, Killed killed) {
    KilledPass whole(kind);
    return runnerOver(whole, kind, killed, "count").readCalls();
}

// The folder as the whole pass leaves it.
Contents afterThePass(const Kind& kind) {
    KilledPass whole(kind);
    runnerOver(whole, kind, Killed::kPass, "count").readCalls();
    return whole.folder.contents();
}

void killAndPutRight(const Kind& kind, Answer answer, Killed killed = Killed::kPass) {
    const long passCalls = callsOf(kind, Killed::kPass);
    const long calls = callsOf(kind, killed) - (killed == Killed::kUndo ? passCalls : 0);
    const long first = killed == Killed::kUndo ? passCalls : 0;
    const Contents undoneTo = killed == Killed::kUndo ? afterThePass(kind) : Contents{};
    const int points = static_cast<int>(std::min<long>(calls, kKillPoints));
    ASSERT_GE(points, 10);
    int unrecorded = 0;
    faults::killAtEachPoint(
        {calls, points, first}, [&](int) { return KilledPass(kind); },
        [&](const KilledPass& pass, long call) {
            return runnerOver(pass, kind, killed, std::to_string(call));
        },
        [&](const KilledPass& pass, const faults::Kill& kill) {
            ASSERT_TRUE(kill.stopped()) << "the pass did not stop: " << kill.line;
            ASSERT_TRUE(kill.interrupted);
            SCOPED_TRACE("killed at call " + std::to_string(kill.call) + " of " +
                         std::to_string(calls));
            const std::vector<platform::AbandonedRecord> records =
                platform::abandonedRecords(pass.stateFolder());
            const Contents& start = killed == Killed::kUndo ? undoneTo : pass.before;
            if (records.empty()) {
                // Killed while its record was being made (a rename, a flush and a write into
                // the state folder): nothing was touched yet.
                EXPECT_EQ(pass.folder.contents(), start);
                ++unrecorded;
                return;
            }
            ASSERT_EQ(records.size(), 1u);

            const engine::PassOutcome outcome = engine::outcomeOf(records.front().record);
            const faults::Renames renames =
                faults::numberedRenames(pass.inputs.selectedNames, 1, "n", "dat");
            if (outcome.steps.empty()) {
                // An undo that only removes copies, each at once: nothing is half done.
                for (const std::string& problem :
                     faults::wholenessProblems(pass.before, renames, pass.folder.contents())) {
                    ADD_FAILURE() << problem;
                }
                return;
            }
            platform::PosixFileOperations files;
            ASSERT_TRUE(engine::folderHoldsThePass(outcome, files));
            testing_support::MemoryRecordStore store;
            engine::PassJournal journal(store);
            testing_support::MessageLog log;
            const engine::UndoPlan plan = answer == Answer::kUndo
                                              ? engine::planUndo(outcome, files)
                                              : engine::planLeaveAsIs(outcome, files);
            EXPECT_TRUE(plan.leftAlone.empty());
            engine::runUndo(plan, files, log, testing_support::noRefresh, nullptr, journal);
            platform::removeRecord(records.front());

            if (answer == Answer::kUndo) {
                EXPECT_EQ(pass.folder.contents(), start);
            } else {
                for (const std::string& problem :
                     faults::wholenessProblems(pass.before, renames, pass.folder.contents())) {
                    ADD_FAILURE() << problem;
                }
            }
            if (kind.mode == Mode::kMoveLinked) {
                EXPECT_EQ(pass.links.contents(), pass.before) << "the other links' file changed";
            }
            EXPECT_TRUE(platform::abandonedRecords(pass.stateFolder()).empty());
        });
    std::printf("%s%s: %d kills over the %ld calls, %d before the record was whole\n", kind.what,
                killed == Killed::kUndo ? ", its undo" : "", points, calls, unrecorded);
}

TEST(KilledThenPutRight, UndoGivesBackTheFolderBeforeThePass) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        killAndPutRight(kind, Answer::kUndo);
    }
}

// An undo killed part way: 元に戻す gives back the folder as the pass left it, そのまま leaves
// every file whole under a name of its own.
TEST(KilledThenPutRight, AnUndoKilledPartWayIsPutRightToo) {
    for (const Kind& kind : kKinds) {
        for (const Answer answer : {Answer::kUndo, Answer::kLeaveAsIs}) {
            SCOPED_TRACE(std::string(kind.what) +
                         (answer == Answer::kUndo ? ", 元に戻す" : ", そのまま"));
            killAndPutRight(kind, answer, Killed::kUndo);
        }
    }
}

TEST(KilledThenPutRight, LeaveAsItIsLeavesNoTemporary) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        killAndPutRight(kind, Answer::kLeaveAsIs);
    }
}

}  // namespace
