// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace platform {

/// The status of the open file `fd` as its file system holds it now: a network or FUSE file
/// system is asked again rather than answered from the kernel's cache of it, which may be
/// stale for as long as the mount's attribute timeout (AT_STATX_FORCE_SYNC). On a local file
/// system it costs what an fstat costs. Throws PlatformError.
struct stat freshStatus(int fd, const char* what);

/// The same for `name` (a link's own status) in the folder open as `dirFd`; nothing where it
/// cannot be had, the name free included.
std::optional<struct stat> freshStatusAt(int dirFd, const std::string& name) noexcept;

/// Whether `now` is the same file as `before`, with the same size, modification time and
/// change time: nothing wrote to it, truncated it or changed its attributes in between.
bool unchangedSince(const struct stat& before, const struct stat& now);

/// The status of `name` (a link's own) in the folder open as `dirFd` into `st`, or false where
/// nothing has that name. Throws PlatformError naming `what` for any other failure.
bool statusOf(int dirFd, const std::string& name, struct stat& st, const char* what);

}  // namespace platform
