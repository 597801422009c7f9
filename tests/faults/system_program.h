// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace faults {

/// Runs the system's program `argv[0]` (looked up on PATH) with the rest as its arguments,
/// its output thrown away, and waits for it. True when it exits with status 0.
bool runProgram(const std::vector<std::string>& argv);

/// Makes a file system of `type` ("ext4", "xfs") in a new sparse image file of `megabytes`
/// at `image` and mounts it at the folder `mountPoint` through a loop device. Meant for a child
/// in its own mount namespace, where the mount goes with the child. False when this machine
/// cannot: no such mkfs, no loop device, no right to mount.
bool mountLoopImage(const std::string& type, const std::string& image, int megabytes,
                    const std::string& mountPoint);

/// Mounts the image made by mountLoopImage at `mountPoint` again. False when it cannot.
bool remountLoopImage(const std::string& image, const std::string& mountPoint);

}  // namespace faults
