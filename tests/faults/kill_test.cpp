// SPDX-License-Identifier: GPL-3.0-or-later
// The pass killed with SIGKILL at many points of a long pass: whatever the moment, every file is
// whole under its old name or its new one, and no temporary is left to clean up. Each kill point
// is one call of the file operations, spread over the pass: pass_runner stops right before it
// and says so, and only then is it killed.

#include <gtest/gtest.h>

#include <set>
#include <string>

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

constexpr int kKillPoints = 40;  // for each way of treating the old files

// Small files with a larger one now and then, so that some kills land in the middle of a copy,
// and links to files among them, as the file list shows those too.
Contents makeFiles(const TempFolder& folder, int count) {
    Contents files;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", i);
        if (i % 10 == 3) {
            folder.makeLink(name, "f000");
            files[name] = std::string(testing_support::kLinkMark) + "f000";
            continue;
        }
        const size_t size = i % 20 == 7 ? 256 * 1024 : 4096 + static_cast<size_t>(i);
        files[name] = testing_support::patternBytes(size + static_cast<size_t>(i))
                          .substr(static_cast<size_t>(i));
        folder.write(name, files[name]);
    }
    return files;
}

// A folder of `files` files for the pass in `mode`, with the second links of kMoveLinked.
struct PassFolder {
    PassFolder(Mode mode, int files) : before(makeFiles(folder, files)) {
        inputs.folder = folder.path();
        for (const auto& [name, bytes] : before) {
            inputs.selectedNames.push_back(name);
        }
        faults::prepare(mode, inputs, links.path());
    }

    TempFolder folder;
    TempFolder links;
    const Contents before;
    testing_support::JpgRequest inputs;
};

// How many calls of the file operations the whole pass makes over such a folder.
long callsOfWholePass(Mode mode, int files) {
    PassFolder whole(mode, files);
    return faults::PassRunnerProcess(whole.folder.path(), whole.inputs.keepOldFiles, "count")
        .readCalls();
}

void killAtManyPoints(Mode mode, int files) {
    const long calls = callsOfWholePass(mode, files);
    ASSERT_GE(calls, kKillPoints) << "too few calls to spread the kills over";
    int interrupted = 0;
    std::set<std::string> stoppedBefore;
    faults::killAtEachPoint(
        {calls, kKillPoints}, [&](int) { return PassFolder(mode, files); },
        [](const PassFolder& pass, long call) {
            return faults::PassRunnerProcess(pass.folder.path(), pass.inputs.keepOldFiles,
                                             std::to_string(call));
        },
        [&](const PassFolder& pass, const faults::Kill& kill) {
            SCOPED_TRACE("killed at call " + std::to_string(kill.call) + " of " +
                         std::to_string(calls) + ", " + kill.line + ", after " +
                         std::to_string(kill.done) + " files");
            ASSERT_TRUE(kill.stopped()) << "the pass did not stop: " << kill.line;
            stoppedBefore.insert(kill.stoppedBefore());
            interrupted += kill.interrupted ? 1 : 0;

            for (const std::string& problem : faults::wholenessProblems(
                     pass.before, faults::numberedRenames(pass.inputs.selectedNames, 1, "n", "dat"),
                     pass.folder.contents())) {
                ADD_FAILURE() << problem;
            }
            if (mode == Mode::kMoveLinked) {
                EXPECT_EQ(pass.links.contents(), pass.before) << "the other links' file changed";
            }
        });
    std::string calledThere;
    for (const std::string& name : stoppedBefore) {
        calledThere += " " + name;
    }
    std::printf("%s: %d kills over the %ld calls of the pass, %d in its middle, before:%s\n",
                faults::nameOf(mode), kKillPoints, calls, interrupted, calledThere.c_str());
    EXPECT_EQ(interrupted, kKillPoints) << "a pass ended on its own before its kill";
}

TEST(Killed, KeepTickedEveryFileIsWhole) {
    killAtManyPoints(Mode::kKeep, 200);
}
TEST(Killed, KeepNotTickedEveryFileIsWhole) {
    killAtManyPoints(Mode::kMove, 200);
}
// Each file is flushed twice here, so fewer of them keep the test quick.
TEST(Killed, OldFilesWithOtherLinksEveryFileIsWhole) {
    killAtManyPoints(Mode::kMoveLinked, 60);
}

}  // namespace
