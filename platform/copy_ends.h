// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "engine/name_pair.h"
#include "platform/unique_fd.h"

namespace platform {

/// The file a copy reads: its open descriptor and the status seen on that descriptor when the
/// copy began. Every copy function takes it first and what it writes to after it.
struct SourceFile {
    int fd;
    struct stat status;
};

/// Opens `name` in the folder open as `dirFd` for reading, as a copy reads its source: never
/// through a link at the name (that fails with ELOOP), never waiting on a pipe, never taking a
/// terminal. Invalid, with errno set, where it cannot.
inline UniqueFd openToRead(int dirFd, const std::string& name) noexcept {
    return UniqueFd(
        ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

}  // namespace platform
