// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The loop of the tests that kill a run of pass_runner (a pass, or its undo) at many points:
// each kill on a fresh scene, the run stopped right before one counted call of the file
// operations and only then killed, with no timing involved, and what it left looked at.

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/pass_runner_process.h"

namespace faults {

/// Where the kills of a run fall: `count` of them over its `calls` calls of the file
/// operations, which follow the `first` calls made before it (by the pass an undo takes back).
struct KillPoints {
    long calls = 0;
    int count = 0;
    long first = 0;
    /// At consecutive calls from the run's middle, every step of one copy, instead of one in
    /// each of `count` equal stretches of the run, at a different place in each, so that the
    /// kills do not all fall on the same step of a file.
    bool consecutive = false;

    /// The call that kill `point` stops the run right before.
    long call(int point) const {
        if (consecutive) {
            return first + calls / 2 + point;
        }
        const long stretch = calls / count;
        return first + 1 + point * stretch + (point * 7) % stretch;
    }
};

/// What one kill met.
struct Kill {
    long call = 0;             ///< the call the run was told to stop right before
    std::string line;          ///< what it said then: "stop NAME" once it stopped there
    int done = 0;              ///< how many "done" lines it wrote before
    bool interrupted = false;  ///< it still ran when it was killed, not ended on its own

    bool stopped() const { return line.starts_with("stop "); }
    /// The name of the call it stopped before.
    std::string stoppedBefore() const { return stopped() ? line.substr(5) : std::string(); }
};

namespace detail {

/// How many of the current test's failures so far were fatal (an ASSERT's).
inline int fatalFailures() {
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    int fatal = 0;
    for (int part = 0; part < result.total_part_count(); ++part) {
        fatal += result.GetTestPartResult(part).fatally_failed() ? 1 : 0;
    }
    return fatal;
}

}  // namespace detail

/// Kills a run at each of `points` in turn: `makeScene(point)` makes the fresh scene of that
/// kill (a folder and what the run is to do there), `start(scene, call)` starts the run over it
/// told to stop right before `call` (a PassRunnerProcess), which is read up to its stop and
/// killed, and `check(scene, kill)` looks at what the kill left: whatever a test does there to
/// put it right, through file operations of its own, stays in the test. An ASSERT that fails
/// in a check ends the loop, as it would end a loop written out in the test.
template <typename MakeScene, typename Start, typename Check>
void killAtEachPoint(const KillPoints& points, MakeScene makeScene, Start start, Check check) {
    const int fatalBefore = detail::fatalFailures();
    for (int point = 0; point < points.count; ++point) {
        const auto scene = makeScene(point);
        Kill kill;
        kill.call = points.call(point);
        {
            PassRunnerProcess runner = start(scene, kill.call);
            kill.line = runner.readToStop(kill.done);
            kill.interrupted = runner.kill();
        }
        check(scene, kill);
        if (detail::fatalFailures() > fatalBefore) {
            return;
        }
    }
}

}  // namespace faults
