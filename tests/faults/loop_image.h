// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace faults {

/// Makes a file system of `type` ("ext4", "xfs" without reflink) in a new sparse image file of
/// `megabytes` at `image` and mounts it at the folder `mountPoint` through a loop device. Meant for
/// a child in its own mount namespace, where the mount goes with the child. False when this machine
/// cannot: no such mkfs, no loop device, no right to mount.
bool mountLoopImage(const std::string& type, const std::string& image, int megabytes,
                    const std::string& mountPoint);

/// Mounts the image made by mountLoopImage at `mountPoint` again. False when it cannot.
bool remountLoopImage(const std::string& image, const std::string& mountPoint);

/// Shuts the file system mounted at `mountPoint` down as a power cut would: at once, its log not
/// written (the ioctl behind `xfs_io -x -c shutdown`, which ext4 answers too), so that nothing
/// more reaches the disk. False when it would not.
bool cutPower(const std::string& mountPoint);

}  // namespace faults
