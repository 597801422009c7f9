// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/no_replace_move.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_error.h"

namespace platform {

// Gives an entry a new name without replacing what already has it, by renameat2 or else by a hard
// link. moveTemporaryInPlace() tries the two in that order and clears the capability of a way that
// proves unsupported, so later calls with the same capabilities go straight to the next. Failures
// that do not mean lack of support are thrown.
RenameOutcome renameNoReplace(int dirFd, const engine::NamePair& names) {
    if (::renameat2(dirFd, names.source.c_str(), dirFd, names.target.c_str(), RENAME_NOREPLACE) ==
        0) {
        return RenameOutcome::kRenamed;
    }
    // ENOSYS comes from a kernel without the call, EINVAL from a file system that does not take
    // the flag.
    if (errno == EINVAL || errno == ENOSYS) {
        return RenameOutcome::kUnsupported;
    }
    if (errno == EPERM) {
        return RenameOutcome::kNotPermitted;
    }
    throw errnoError(errno, "rename");
}

bool moveTemporaryInPlace(int dirFd, const engine::NamePair& names,
                          FolderCapabilities& capabilities) {
    const char* from = names.source.c_str();
    const char* to = names.target.c_str();
    if (capabilities.noReplaceRename) {
        switch (renameNoReplace(dirFd, names)) {
            case RenameOutcome::kRenamed:
                return true;
            case RenameOutcome::kNotPermitted:
                throw errnoError(EPERM, "copy: naming the copy");
            case RenameOutcome::kUnsupported:
                capabilities.noReplaceRename = false;
                break;
        }
    }
    if (capabilities.hardLinks) {
        // linkat never replaces: a taken target makes it fail with EEXIST, so this way keeps the
        // same promise as the rename.
        if (::linkat(dirFd, from, dirFd, to, 0) == 0) {
            // The copy is complete under its name; should the temporary name outlive this, it
            // is only a second, hidden name of the same file.
            ::unlinkat(dirFd, from, 0);
            return true;
        }
        // EPERM is here the answer of a file system without hard links, unlike in the rename
        // above, where it is thrown.
        if (errno != EPERM && !isNotKept(errno)) {
            throw errnoError(errno, "copy: naming the copy");
        }
        capabilities.hardLinks = false;
    }
    return false;
}

}  // namespace platform
