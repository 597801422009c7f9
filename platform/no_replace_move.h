// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/copy_ends.h"
#include "platform/folder_capabilities.h"

namespace platform {

/// What a no-replace rename came to when it did not fail.
enum class RenameOutcome {
    kRenamed,
    kUnsupported,  ///< the file system cannot rename without replacing; nothing was changed
    /// The file may not be moved, though it may be readable: it is immutable or append-only, or
    /// it sits in a sticky folder and belongs to another user (EPERM). Nothing was changed.
    kNotPermitted,
};

/// Renames `names.source` to `names.target` inside the folder open as `dirFd` with
/// renameat2(RENAME_NOREPLACE). A target that exists in any form throws PlatformError
/// kFileAlreadyExists; every other failure throws PlatformError too, and leaves both names as they
/// were.
RenameOutcome renameNoReplace(int dirFd, const engine::NamePair& names);

/// Gives the entry `names.source`, a temporary this process made and no one else uses, the name
/// `names.target` inside the folder open as `dirFd`, never replacing an existing target
/// (kFileAlreadyExists).
/// Uses renameNoReplace while `capabilities.noReplaceRename` holds and clears it when the file
/// system turns out to lack it; then a hard link and the removal of the temporary. Returns
/// false, having changed nothing and cleared `capabilities.hardLinks`, on a file system that
/// has neither: there nothing can give an entry a name without the risk of replacing another
/// program's file that took the name in between. Throws PlatformError, leaving the temporary in
/// place for the caller to remove.
bool moveTemporaryInPlace(int dirFd, const engine::NamePair& names,
                          FolderCapabilities& capabilities);

}  // namespace platform
