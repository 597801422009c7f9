// SPDX-License-Identifier: GPL-3.0-or-later
// Where a pass killed part way leaves its record: in the state home of the test program that
// started it (test_main.cpp gives every test program one), so that a test run by hand leaves
// nothing for the user's next start to offer to put right. state_home_canary_test.sh runs this
// with HOME and XDG_STATE_HOME on a canary folder and checks that nothing reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "tests/faults/pass_runner_process.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Contents;
using testing_support::TempFolder;

Contents someFiles() {
    Contents files;
    for (int i = 0; i < 20; ++i) {
        files["f" + std::to_string(i)] = testing_support::patternBytes(100 + i);
    }
    return files;
}

TEST(StateHome, AKilledPassLeavesItsRecordInTheTestProgramsOwn) {
    long calls = 0;
    {
        const TempFolder whole(someFiles());
        calls = faults::PassRunnerProcess(whole.path(), false, "count").readCalls();
    }
    ASSERT_GE(calls, 20);
    const TempFolder folder(someFiles());
    {
        faults::PassRunnerProcess runner(folder.path(), false, std::to_string(calls / 2));
        int done = 0;
        const std::string line = runner.readToStop(done);
        ASSERT_TRUE(line.starts_with("stop ")) << "the pass did not stop: " << line;
        ASSERT_TRUE(runner.kill());
    }
    const std::vector<platform::AbandonedRecord> records =
        platform::abandonedRecords(platform::RecordFile::defaultFolder());
    EXPECT_TRUE(
        std::any_of(records.begin(), records.end(),
                    [&](const auto& found) { return found.record.folder == folder.path(); }))
        << "no record of the pass killed in " << folder.path() << " under "
        << platform::RecordFile::defaultFolder();
}

}  // namespace
