// SPDX-License-Identifier: GPL-3.0-or-later
// The pass run through the main window, killed with SIGKILL while its progress window is up:
// whatever the moment, every file is whole under its old name or its new one, and no
// temporary is left.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/faults/pass_runner_process.h"
#include "tests/faults/whole_files.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::Contents;
using testing_support::patternBytes;
using testing_support::TempFolder;

constexpr int kKillPoints = 30;
constexpr int kFiles = 300;

// Small files with one of 1 MiB now and then, so that some kills land inside a copy.
Contents makeFiles(const TempFolder& folder) {
    Contents files;
    for (int i = 0; i < kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", i);
        const size_t size = i % 25 == 7 ? 1024 * 1024 : 4096 + static_cast<size_t>(i);
        files[name] = patternBytes(size + static_cast<size_t>(i)).substr(static_cast<size_t>(i));
        folder.write(name, files[name]);
    }
    return files;
}

faults::PassRunnerProcess start(const TempFolder& folder, bool keep) {
    return faults::PassRunnerProcess({BUTTON_RUNNER, folder.path(), keep ? "keep" : "move"});
}

// How long the pass runs on with the progress window up, in microseconds, the shortest of a
// few runs that are not killed: the kills are spread over that time, so that most of them land
// before the pass ends however fast the machine is.
long passTimeWithProgressUp(bool keep) {
    long shortest = 0;
    for (int run = 0; run < 3; ++run) {
        TempFolder folder;
        makeFiles(folder);
        faults::PassRunnerProcess runner = start(folder, keep);
        EXPECT_EQ(runner.readLine(), "progress");
        const Clock::time_point shown = Clock::now();
        EXPECT_EQ(runner.readLine(), "ended");
        const long took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - shown).count();
        shortest = run == 0 ? took : std::min(shortest, took);
    }
    return shortest;
}

// The kills are meant for the pass, not for the box that ends it: on a busy machine a pass may
// end sooner than the calibration said, so every kill that came too late narrows the spread of
// the kills after it, and kills go on (up to three times as many) until half of them have
// landed inside the pass.
void killWithTheProgressWindowUp(bool keep) {
    long spread = passTimeWithProgressUp(keep);
    int interrupted = 0;
    int kills = 0;
    for (int point = 0;
         kills < kKillPoints || (interrupted < kKillPoints / 2 && kills < 3 * kKillPoints);
         ++kills, point = (point + 1) % kKillPoints) {
        TempFolder folder;
        const Contents before = makeFiles(folder);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : before) {
            names.push_back(name);
        }
        const useconds_t delay = static_cast<useconds_t>(spread * point / kKillPoints);
        SCOPED_TRACE("killed " + std::to_string(delay) + " µs after the progress window showed");
        faults::PassRunnerProcess runner = start(folder, keep);
        ASSERT_EQ(runner.readLine(), "progress");
        ::usleep(delay);
        if (runner.kill()) {
            ++interrupted;
        } else {
            spread = spread * 3 / 4;
        }
        for (const std::string& problem : faults::wholenessProblems(
                 before, faults::numberedRenames(names, 1, "n", "dat"), folder.contents())) {
            ADD_FAILURE() << problem;
        }
    }
    std::printf("%s: %d kills, %d of them before the pass ended (spread at last %ld µs)\n",
                keep ? "keep ticked" : "keep not ticked", kills, interrupted, spread);
    EXPECT_GE(interrupted, kKillPoints / 2) << "too few kills landed before the pass ended";
}

TEST(KilledWithTheProgressWindowUp, KeepTickedEveryFileIsWhole) {
    killWithTheProgressWindowUp(true);
}
TEST(KilledWithTheProgressWindowUp, KeepNotTickedEveryFileIsWhole) {
    killWithTheProgressWindowUp(false);
}

}  // namespace
