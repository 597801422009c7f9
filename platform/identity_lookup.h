// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/file_identity.h"

namespace platform {

/// A file's identity as its status gives it.
engine::FileIdentity identityOf(const struct stat& st);

/// The identity of what each of `names` holds in the folder open as `dirFd` (a link's own), in
/// their order; nothing for a name that is free. A long list is shared out among a few threads,
/// which look their names up at once: each look-up costs the kernel a couple of microseconds on
/// a local disk and a round trip on a network share. Throws PlatformError for the first name
/// whose status cannot be had.
std::vector<std::optional<engine::FileIdentity>> identifyEach(
    int dirFd, const std::vector<std::string>& names);

}  // namespace platform
