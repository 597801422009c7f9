// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

/// A short name for a temporary entry that the file list does not show (it begins with '.')
/// and that no one else is likely to use: 12 bytes, within what every POSIX file system allows.
/// Each call gives another; the caller still creates the entry exclusively and asks again when
/// the name is taken.
std::string hiddenTemporaryName();

}  // namespace platform
