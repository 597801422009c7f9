// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/copy_ends.h"

namespace platform {

/// Gives the open regular file `to` the attributes of the source file `from` that a rename
/// would keep: its owner and group where this process may set them, its
/// extended attributes and access control list (copyExtendedAttributes: after the owner, whose
/// change would drop a file capability), its permission bits (without set-user-ID and
/// set-group-ID when the owner or group could not be kept), and, last so that nothing changes
/// them again, its access and modification times. What the file system does not hold at all
/// (isNotKept) is left out, as a lacking privilege is. Throws PlatformError.
void copyFileAttributes(const SourceFile& from, int to);

/// The same, from a link whose lstat is `from`, for the symbolic link `name` in the folder open
/// as `dirFd`, whose permission bits Linux does not use: owner and group where allowed, then
/// the link's own times.
void copyLinkAttributes(const struct stat& from, int dirFd, const std::string& name);

}  // namespace platform
