// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include "platform/copy_ends.h"

namespace platform {

/// Copies the symbolic link `names.source` (whose lstat is `source`) in the folder open as
/// `dirFd` as a new link `names.target` to the same place, then gives it the link's owner where
/// allowed and its times. The new link appears whole at once, never replacing anything there
/// (kFileAlreadyExists). Throws PlatformError; a failure after the link was made removes it.
void copySymlink(int dirFd, const engine::NamePair& names, const struct stat& source);

}  // namespace platform
