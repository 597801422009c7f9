// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

/// Copies the symbolic link `sourceName` (whose lstat is `source`) in the folder open as
/// `dirFd` as a new link `targetName` to the same place, then gives it the link's owner where
/// allowed and its times. The new link appears whole at once, never replacing anything there
/// (kFileAlreadyExists). Throws PlatformError; a failure after the link was made removes it.
void copySymlink(int dirFd, const std::string& sourceName, const struct stat& source,
                 const std::string& targetName);

}  // namespace platform
