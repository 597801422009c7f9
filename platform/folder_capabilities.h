// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/data_copy.h"

namespace platform {

/// What the file system of a folder (and this process on it) can do, as far as the file
/// operations have found out. A call that finds a capability missing clears it, so that the
/// next calls on the same file system go straight to what works.
struct FolderCapabilities {
    /// Files without a name (O_TMPFILE), linked into the folder once complete.
    bool unnamedTemporary = true;
    /// Linking an unnamed file by its descriptor alone (AT_EMPTY_PATH), which needs a privilege;
    /// without it the file is linked through /proc/self/fd.
    bool linkByDescriptor = true;
    /// renameat2(RENAME_NOREPLACE).
    bool noReplaceRename = true;
    /// Hard links (linkat). A file system with neither these nor no-replace renames cannot give
    /// a temporary a name without the risk of replacing one, so its copies are written straight
    /// into their new name, created exclusively.
    bool hardLinks = true;
    /// The fastest way of copying data to try first.
    DataCopyMethod copyMethod = DataCopyMethod::kClone;
};

}  // namespace platform
