// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/platform_error.h"

namespace platform {

/// The platform's error number for an errno value.
int errorNumberFromErrno(int errnoValue) noexcept;

/// Whether `errnoValue` says that the file system does not hold what was asked of it at all
/// (ENOSYS from a FUSE file system without the operation, EOPNOTSUPP/ENOTSUP from one that has
/// no owners, permission bits, times or extended attributes), as FAT and exFAT do.
bool isNotKept(int errnoValue) noexcept;

/// A PlatformError for errnoValue, its detail naming what failed (`what`) and the errno text.
engine::PlatformError errnoError(int errnoValue, const std::string& what);

}  // namespace platform
