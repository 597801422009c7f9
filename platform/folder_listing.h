// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace platform {

/// One name a folder listing gives: of a file or of a sub-folder, as the call asked for.
struct ListingEntry {
    std::string name;  ///< the bare name, raw bytes as the file system holds them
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
    virtual std::vector<ListingEntry> files(const std::string& folder) = 0;

    /// The sub-folders of `folder`: folders and links to folders, without "." and "..".
    virtual std::vector<ListingEntry> subFolders(const std::string& folder) = 0;
};

}  // namespace platform
