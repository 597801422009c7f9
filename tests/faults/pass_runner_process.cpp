// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/pass_runner_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace faults {

// Starts a child program with its standard output on a pipe, then follows it by reading that pipe
// a line at a time. The reading methods share one stream, so each picks up where the last stopped.
// A positive m_pid marks a child not yet reaped; ended() and wait() clear it and leave the status
// in m_status for later calls.
PassRunnerProcess::PassRunnerProcess(const std::string& folder, bool keep, const std::string& how,
                                     const std::string& start)
    : PassRunnerProcess({PASS_RUNNER, folder, keep ? "keep" : "move", how, start}) {}

PassRunnerProcess::PassRunnerProcess(std::vector<std::string> arguments,
                                     const std::vector<std::string>& environment) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // The '=' stays in the name, so an added "PATH=/x" replaces "PATH=/bin" but not
        // "PATHS=/y".
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& added) { return added.starts_with(name); })) {
            variables.emplace_back(variable);
        }
    }
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since growing it could move the strings.
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const int spawned = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write end goes too, or reads would never see the end of output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    m_out = fds[0];
    // A throwing constructor runs no destructor, so the pipe is closed here.
    if (spawned != 0) {
        ::close(m_out);
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

PassRunnerProcess::~PassRunnerProcess() {
    ::close(m_out);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string PassRunnerProcess::readLine() {
    std::string line;
    char c = 0;
    // Reading single bytes leaves everything after the newline in the pipe for the next call.
    while (::read(m_out, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

long PassRunnerProcess::readCalls() {
    std::string line = readLine();
    while (line == "start" || line == "done") {
        line = readLine();
    }
    EXPECT_EQ(readLine(), "finished");
    if (line.rfind("calls ", 0) != 0) {
        ADD_FAILURE() << "pass_runner said " << line << " instead of its calls";
        return 0;
    }
    return std::stol(line.substr(6));
}

std::string PassRunnerProcess::readToStop(int& done) {
    done = 0;
    std::string line = readLine();
    if (line != "start") {
        return line;
    }
    // After "start", the lines "done", "done", "stop rename" give done = 2 and return "stop
    // rename".
    for (line = readLine(); line == "done"; line = readLine()) {
        ++done;
    }
    return line;
}

void PassRunnerProcess::sendKill() {
    // Once reaped, m_pid is 0, and kill(0, ...) would signal this process's own group.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
    }
}

bool PassRunnerProcess::ended() {
    if (m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_pid = 0;
    }
    return m_pid == 0;
}

int PassRunnerProcess::wait() {
    if (m_pid > 0) {
        ::waitpid(m_pid, &m_status, 0);
        m_pid = 0;
    }
    return m_status;
}

bool PassRunnerProcess::kill() {
    sendKill();
    const int status = wait();
    // A child that had already exited keeps its own status, so this is false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace faults
