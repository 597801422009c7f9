// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/folder_capabilities.h"
#include "platform/unique_fd.h"

namespace platform {

/// A new regular file being written inside a folder, which appears there under its own name
/// only when publish() is called, and vanishes if the object goes without being published.
/// It is an unnamed file (O_TMPFILE) where the file system allows, else a short hidden file
/// created exclusively with mode 0600.
class PendingFile {
public:
    /// Creates the file in the folder open as `dirFd`, which must outlive this object. Clears
    /// capabilities.unnamedTemporary when the file system has no unnamed files. Throws
    /// PlatformError.
    PendingFile(int dirFd, FolderCapabilities& capabilities);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// The file, open for writing.
    int fd() const noexcept { return m_fd.get(); }

    /// Gives the file the name `name`, never replacing anything there (kFileAlreadyExists).
    /// Returns false, having changed nothing, when an unnamed file cannot be given a name in
    /// this process at all (no privilege and no /proc); it then clears
    /// capabilities.unnamedTemporary, and the caller starts again with a new PendingFile.
    /// Throws PlatformError; the file stays unpublished.
    bool publish(const std::string& name, FolderCapabilities& capabilities);

private:
    bool linkUnnamed(const std::string& name, FolderCapabilities& capabilities);

    int m_dirFd;
    UniqueFd m_fd;
    std::string m_hiddenName;  ///< empty for an unnamed file, and once published
};

}  // namespace platform
