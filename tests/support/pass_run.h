// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "engine/pass.h"
#include "engine/pass_session.h"
#include "tests/support/pass_fixture.h"

namespace testing_support {

/// What a pass showed and whether it refreshed the file list.
struct PassRun {
    std::vector<Shown> shown;
    int refreshes = 0;

    bool finished() const { return shown == std::vector<Shown>{kFinished} && refreshes == 1; }
    /// The general failure message alone. (The file list is refreshed first when the pass had
    /// touched a file, which the tests that care check on their own.)
    bool failed() const { return shown == std::vector<Shown>{kFailed}; }
};

/// Runs the real pass once over `inputs` with `files`.
inline PassRun runPass(const engine::PassRequest& inputs, engine::FileSystem& files) {
    PassRun run;
    MessageLog log;
    engine::runPass(inputs, files, log, [&run] { ++run.refreshes; });
    run.shown = log.shown;
    return run;
}

}  // namespace testing_support
