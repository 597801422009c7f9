// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/unique_fd.h"

namespace platform {

/// `folder` (an absolute path, raw bytes) opened for the calls made relative to it. O_PATH needs
/// no read permission on the folder, only the search permission its names need anyway. Fails
/// with kPathNotFound when it is not there or not a folder.
UniqueFd openFolder(const std::string& folder);

/// `folder` opened for reading where it may be read, so that a run's commit can flush it without
/// opening it again (a descriptor may be the last one the process is allowed); else as
/// openFolder.
UniqueFd openFolderToFlush(const std::string& folder);

}  // namespace platform
