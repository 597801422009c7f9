// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/platform_error.h"

namespace platform {

/// The platform's error number for an errno value.
int errorNumberFromErrno(int errnoValue) noexcept;

/// A PlatformError for errnoValue, its detail naming what failed (`what`) and the errno text.
engine::PlatformError errnoError(int errnoValue, const std::string& what);

}  // namespace platform
