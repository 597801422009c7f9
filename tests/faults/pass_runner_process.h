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
    /// Another program that speaks the same way, started as `argv` (the program first), with
    /// `environment` ("NAME=value") added to this process's own or replacing its entries.
    explicit PassRunnerProcess(std::vector<std::string> argv,
                               const std::vector<std::string>& environment = {});
    ~PassRunnerProcess();
    PassRunnerProcess(const PassRunnerProcess&) = delete;
    PassRunnerProcess& operator=(const PassRunnerProcess&) = delete;

    /// The next line the pass writes; empty once it has ended.
    std::string readLine();
    /// For a "count" run: reads it to its end and returns the number of calls the whole pass
    /// made, or 0 with a test failure when it did not say or did not finish.
    long readCalls();
    /// For a run that stops before a call: reads its "start" and its "done" lines, counting the
    /// latter in `done`, and returns the line after them ("stop NAME" once it has stopped).
    std::string readToStop(int& done);
    /// Kills the pass; true when it was still running.
    bool kill();
    /// Sends SIGKILL and returns at once: a program held in a call of a FUSE file system ends
    /// only once that call has been let go (then wait()).
    void sendKill();
    /// Whether the program has ended (it is then reaped: wait() returns its status at once).
    bool ended();
    /// Waits for the program to end and returns its wait status.
    int wait();

private:
    pid_t m_pid = 0;
    int m_out = -1;
    int m_status = -1;
};

}  // namespace faults
