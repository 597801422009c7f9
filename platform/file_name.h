// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

/// Throws PlatformError kBadFileName unless `name` can only ever mean one entry of the folder it
/// is used in: it must not be empty, "." or "..", hold '/' or a NUL byte, or be longer than any
/// Linux file system allows (NAME_MAX). Makes no system call.
void checkFileName(const std::string& name, const char* what);

/// Whether a folder's entry, as readdir or getdents64 gives it, is "." or "..": the folder itself
/// or its parent, no entry of its own.
bool isDotOrDotDot(const char* name) noexcept;

/// Throws PlatformError kBadFileName when `name` is longer than the file system that holds the
/// folder open as `dirFd` allows. Asks the file system only for names longer than every POSIX
/// file system must accept.
void checkNameFitsFolder(int dirFd, const std::string& name, const char* what);

/// Throws PlatformError kBadFileName when `path` holds a NUL byte, which no path can hold.
void checkPath(const std::string& path, const char* what);

}  // namespace platform
