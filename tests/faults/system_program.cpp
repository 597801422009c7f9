// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {

// Runs system tools directly, with no shell, and builds the loop mounts from them as a chain of
// `&&` that stops at the first tool to fail. `argv` must hold at least the program's name.
bool runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // PATH of a root shell may lack the sbin folders that mkfs and xfs_io live in.
    std::string path = "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
    char* environment[] = {path.data(), nullptr};
    const int spawned =
        ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    // The error comes back as the return value, not in errno, and there is then no child to wait
    // for.
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    // A child ended by a signal counts as failed too.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool mountLoopImage(const std::string& type, const std::string& image, int megabytes,
                    const std::string& mountPoint) {
    // mkfs.ext4 needs -F to accept a regular file without asking, as the image is no block device.
    const std::string quiet = type == "xfs" ? "-q" : "-qF";
    return runProgram({"truncate", "-s", std::to_string(megabytes) + "M", image}) &&
           runProgram({"mkfs." + type, quiet, image}) && remountLoopImage(image, mountPoint);
}

bool remountLoopImage(const std::string& image, const std::string& mountPoint) {
    return runProgram({"mount", "-o", "loop", image, mountPoint});
}

}  // namespace faults
