// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/no_replace_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/errno_error.h"

namespace platform {

RenameOutcome renameNoReplace(int dirFd, const std::string& from, const std::string& to) {
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0) {
        return RenameOutcome::kRenamed;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        return RenameOutcome::kUnsupported;
    }
    if (errno == EPERM) {
        return RenameOutcome::kNotPermitted;
    }
    throw errnoError(errno, "rename");
}

void moveTemporaryInPlace(int dirFd, const std::string& from, const std::string& to,
                          bool& noReplaceRename) {
    if (noReplaceRename) {
        switch (renameNoReplace(dirFd, from, to)) {
            case RenameOutcome::kRenamed:
                return;
            case RenameOutcome::kNotPermitted:
                throw errnoError(EPERM, "copy: naming the copy");
            case RenameOutcome::kUnsupported:
                noReplaceRename = false;
                break;
        }
    }
    if (::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0) == 0) {
        // The copy is complete under its name; should the temporary name outlive this, it is
        // only a second, hidden name of the same file.
        ::unlinkat(dirFd, from.c_str(), 0);
        return;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) {
        throw errnoError(errno, "copy: naming the copy");
    }
    // A file system with neither: a name that appears between the check and the rename would be
    // replaced, which is the best such a file system allows.
    struct stat existing;
    if (::fstatat(dirFd, to.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        throw errnoError(EEXIST, "copy: naming the copy");
    }
    if (errno != ENOENT) {
        throw errnoError(errno, "copy: naming the copy");
    }
    if (::renameat(dirFd, from.c_str(), dirFd, to.c_str()) != 0) {
        throw errnoError(errno, "copy: naming the copy");
    }
}

}  // namespace platform
