// SPDX-License-Identifier: GPL-3.0-or-later
// The identity look-up and the removal of the program's own copies, which the pass's record and
// its undo rest on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/identity_lookup.h"
#include "platform/posix_file_operations.h"

namespace platform {

std::optional<engine::FileIdentity> PosixFileOperations::identify(const std::string& folder,
                                                                  const std::string& name) {
    checkFileName(name, "identify: name");
    if (isPassFolder(folder)) {
        publishBatch();  // a copy waiting for its name is the file the name will hold
    }
    const FolderFd dirFd = openFolderFor(folder);
    struct stat st;
    if (::fstatat(dirFd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw errnoError(errno, "identify");
    }
    return identityOf(st);
}

std::vector<std::optional<engine::FileIdentity>> PosixFileOperations::identifyEach(
    const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        checkFileName(name, "identify: name");
    }
    if (isPassFolder(folder)) {
        publishBatch();
    }
    const FolderFd dirFd = openFolderFor(folder);
    return platform::identifyEach(dirFd.get(), names);
}

void PosixFileOperations::removeCopy(const std::string& folder, const std::string& name,
                                     const engine::FileIdentity& made) {
    checkFileName(name, "remove a copy: name");
    m_passNames.changed();
    beforeChange(folder);
    const FolderFd dirFd = openFolderFor(folder);
    struct stat st;
    if (::fstatat(dirFd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "remove a copy");
    }
    // As in deleteCopied, only a system call's length lies between the check and the unlink.
    if (S_ISDIR(st.st_mode) || identityOf(st) != made) {
        throw engine::PlatformError(engine::kPathFileAccessError,
                                    "remove a copy: the name no longer holds the copy made");
    }
    if (::unlinkat(dirFd.get(), name.c_str(), 0) != 0) {
        throw errnoError(errno, "remove a copy");
    }
}

}  // namespace platform
