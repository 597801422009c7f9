// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace faults {

/// pass_runner started over `folder` (see pass_runner.cpp for its arguments and what it says),
/// its standard output a pipe to this process; `how` is its third argument, "count" or the
/// number of the call to stop before, and `start` the start value. Killed, if it still runs,
/// when the object goes.
class PassRunnerProcess {
public:
    PassRunnerProcess(const std::string& folder, bool keep, const std::string& how,
                      const std::string& start = "1");
    /// Another program that speaks the same way, started as `argv` (the program first).
    explicit PassRunnerProcess(std::vector<std::string> argv);
    ~PassRunnerProcess();
    PassRunnerProcess(const PassRunnerProcess&) = delete;
    PassRunnerProcess& operator=(const PassRunnerProcess&) = delete;

    /// The next line the pass writes; empty once it has ended.
    std::string readLine();
    /// Kills the pass; true when it was still running.
    bool kill();

private:
    pid_t m_pid = 0;
    int m_out = -1;
};

}  // namespace faults
