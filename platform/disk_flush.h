// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace platform {

/// Puts the data and attributes of the open files `fds`, all on one file system, on the disk:
/// one sync of the whole file system where that is a single cheap step for the kernel (a local
/// file system), else a flush of each file (FUSE and network file systems, whose server only
/// hears of a file's own flush). Throws PlatformError when the disk did not take them.
void flushFiles(std::span<const int> fds);

/// Puts the names in the folder open as `dirFd` (O_PATH is enough) on the disk: the names given
/// and removed there, and so every rename in it. Falls back to a sync of the whole file system
/// where the folder itself cannot be flushed. Throws PlatformError.
void flushFolder(int dirFd);

}  // namespace platform
