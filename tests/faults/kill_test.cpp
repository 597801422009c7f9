// SPDX-License-Identifier: GPL-3.0-or-later
// The pass killed with SIGKILL at many points of a long pass: whatever the moment, every file is
// whole under its old name or its new one, and no temporary is left to clean up.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "modes.h"
#include "pass_fixture.h"
#include "pass_runner_process.h"
#include "temp_folder.h"
#include "whole_files.h"

namespace {

using faults::Mode;
using testing_support::Contents;
using testing_support::ListInputs;
using testing_support::patternBytes;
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
        files[name] = patternBytes(size + static_cast<size_t>(i)).substr(static_cast<size_t>(i));
        folder.write(name, files[name]);
    }
    return files;
}

void killAtManyPoints(Mode mode, int files) {
    int interrupted = 0;
    for (int point = 0; point < kKillPoints; ++point) {
        TempFolder folder;
        TempFolder links;
        const Contents before = makeFiles(folder, files);
        ListInputs inputs;
        inputs.folder = folder.path();
        for (const auto& [name, bytes] : before) {
            inputs.names.push_back(name);
        }
        faults::prepare(mode, inputs, links.path());
        // Spread over the whole pass, each kill some way into the file after the last one done.
        const int waitForFiles = point * files / kKillPoints;
        const useconds_t delay = static_cast<useconds_t>((point * 53) % 300);
        SCOPED_TRACE("killed after " + std::to_string(waitForFiles) + " files and " +
                     std::to_string(delay) + " µs");

        faults::PassRunnerProcess runner(folder.path(), inputs.keep);
        ASSERT_EQ(runner.readLine(), "start");
        for (int done = 0; done < waitForFiles; ++done) {
            ASSERT_EQ(runner.readLine(), "done");
        }
        if (delay > 0) {
            ::usleep(delay);
        }
        interrupted += runner.kill() ? 1 : 0;

        for (const std::string& problem : faults::wholenessProblems(
                 before, faults::numberedRenames(inputs.names, 1, "n", "dat"), folder.contents())) {
            ADD_FAILURE() << problem;
        }
        if (mode == Mode::kMoveLinked) {
            EXPECT_EQ(links.contents(), before) << "the other links' file changed";
        }
    }
    std::printf("%s: %d kill points tried, %d of them in the middle of the pass\n",
                faults::nameOf(mode), kKillPoints, interrupted);
    EXPECT_GE(interrupted, kKillPoints * 3 / 4) << "too few kills landed before the pass ended";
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
