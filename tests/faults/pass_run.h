// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "engine/file_operations.h"
#include "engine/pass.h"
#include "pass_fixture.h"

namespace faults {

/// What a pass showed and whether it refreshed the file list.
struct PassRun {
    std::vector<testing_support::Shown> shown;
    int refreshes = 0;

    bool finished() const {
        return shown == std::vector<testing_support::Shown>{testing_support::kFinished} &&
               refreshes == 1;
    }
    /// The general failure message alone. (The file list is refreshed first when the pass had
    /// touched a file, which the tests that care check on their own.)
    bool failed() const {
        return shown == std::vector<testing_support::Shown>{testing_support::kFailed};
    }
};

/// Runs the real pass once over `inputs` with `files`.
inline PassRun runPass(const engine::PassInputs& inputs, engine::FileOperations& files) {
    PassRun run;
    testing_support::MessageLog log;
    engine::runPass(inputs, files, log, [&run] { ++run.refreshes; });
    run.shown = log.shown;
    return run;
}

}  // namespace faults
