// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

/// Starts the system's program `argv[0]`, looked up on a PATH that holds the sbin folders too
/// (a root shell's may lack them), with the rest as its arguments and standard input from
/// /dev/null; its output is thrown away when `quiet`. Throws std::runtime_error when it cannot
/// be started. The caller waits for the child.
pid_t startSystemProgram(const std::vector<std::string>& argv, bool quiet = true);

/// Runs the system's program as startSystemProgram does, quietly, and waits for it. True when
/// it exits with status 0; false when it fails or cannot be started.
bool runSystemProgram(const std::vector<std::string>& argv);

/// Waits for `child`; true when it exited with status 0.
bool exitedCleanly(pid_t child);

}  // namespace testing_support
