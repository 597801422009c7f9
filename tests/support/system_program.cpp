// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/system_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

// PATH of a root shell may lack the sbin folders that mkfs, sshd and the mount helpers live in.
char kPath[] = "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

}  // namespace

// argv must hold at least the program's name. The pointers collected here refer to the caller's
// strings, which outlive the spawn call.
pid_t startSystemProgram(const std::vector<std::string>& argv, bool quiet) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child before the program starts; the parent's own descriptors stay
    // as they are.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The child gets this one variable and nothing else of the parent's environment.
    char* environment[] = {kPath, nullptr};
    pid_t child = -1;
    const int spawned =
        ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawnp returns the error number instead of setting errno.
        throw std::runtime_error(argv[0] + " cannot be started: " + std::strerror(spawned));
    }
    return child;
}

bool exitedCleanly(pid_t child) {
    int status = 0;
    // Waiting also reaps the child, so this works once per child. One killed by a signal counts as
    // failed, since WIFEXITED is then false.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runSystemProgram(const std::vector<std::string>& argv) {
    pid_t child = -1;
    try {
        child = startSystemProgram(argv);
    } catch (const std::runtime_error&) {
        // Nothing was started, so there is no child to wait for.
        return false;
    }
    return exitedCleanly(child);
}

}  // namespace testing_support
