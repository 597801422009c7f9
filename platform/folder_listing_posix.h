// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/folder_listing.h"

namespace platform {

/// The real FolderListing: reads folders with readdir, trusting the entry type the file system
/// reports and asking stat only for links and for entries whose type it does not report.
class PosixFolderListing : public FolderListing {
public:
    std::vector<ListingEntry> files(const std::string& folder) override;
    std::vector<ListingEntry> subFolders(const std::string& folder) override;
};

}  // namespace platform
