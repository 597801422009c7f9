// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_descriptor.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "engine/platform_error.h"
#include "platform/errno_error.h"
#include "platform/file_name.h"

namespace platform {

// The path is checked first because c_str() ends at the first NUL byte, so open() would otherwise
// reach a different, shorter path.
UniqueFd openFolder(const std::string& folder) {
    checkPath(folder, "open the folder");
    UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        // errnoError would report ENOENT as kFileNotFound, the error of a missing file.
        if (errno == ENOENT || errno == ENOTDIR) {
            throw engine::PlatformError(engine::kPathNotFound, "open the folder: " + folder);
        }
        throw errnoError(errno, "open the folder");
    }
    return fd;
}

UniqueFd openFolderToFlush(const std::string& folder) {
    checkPath(folder, "open the folder");
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Whatever stopped the open for reading, openFolder tries again with O_PATH and throws if that
    // fails too.
    return fd.valid() ? std::move(fd) : openFolder(folder);
}

}  // namespace platform
