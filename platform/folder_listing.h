// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace platform {

/// One file of a folder: a regular file or a symbolic link that leads to one.
struct FileEntry {
    std::string name;  ///< the bare name, raw bytes as the file system holds them
    bool hidden;       ///< the name begins with '.'
};

/// One sub-folder of a folder: a folder or a symbolic link that leads to one.
struct FolderEntry {
    std::string name;  ///< the bare name, raw bytes
    bool hidden;       ///< the name begins with '.'
};

/// What the file browser reads from the file system. Names come back in the order the file
/// system gives them; sorting is the caller's business. Every failure throws PlatformError, with
/// kDeviceUnavailable for a drive or device that is not ready or has gone away.
class FolderListing {
public:
    virtual ~FolderListing() = default;

    /// The files of `folder` (an absolute path): regular files and links to regular files.
    /// Folders, devices, sockets, pipes and broken links are left out.
    virtual std::vector<FileEntry> files(const std::string& folder) = 0;

    /// The sub-folders of `folder`: folders and links to folders, without "." and "..".
    virtual std::vector<FolderEntry> subFolders(const std::string& folder) = 0;
};

}  // namespace platform
