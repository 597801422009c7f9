// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "browser/drive_source.h"
#include "platform/folder_listing.h"

namespace browser_testing {

/// A FUSE mount (bindfs) whose daemon has been killed: every access to it fails with ENOTCONN,
/// as a drive that has gone away does. Unmounted at the end.
class DeadMount {
public:
    /// Mounts `source` on `mountPoint` (both existing folders) and kills the daemon. Throws
    /// std::runtime_error, saying why, when a dead mount cannot be made here (not root, no
    /// /dev/fuse, no bindfs) or the mount is refused; callers skip their test then.
    DeadMount(const std::string& source, const std::string& mountPoint);
    ~DeadMount();
    DeadMount(const DeadMount&) = delete;
    DeadMount& operator=(const DeadMount&) = delete;

private:
    std::string m_mountPoint;
};

/// A fixed list of drives.
class FixedDrives : public browser::DriveSource {
public:
    explicit FixedDrives(std::vector<browser::Drive> drives) : m_drives(std::move(drives)) {}
    std::vector<browser::Drive> drives() override { return m_drives; }

private:
    std::vector<browser::Drive> m_drives;
};

/// The real listing, counting the reads of files and failing with `errnoValue` for every folder
/// at or below the folder given to failBelow, until heal: both reads, or only that of the files
/// (a folder whose sub-folders can be read and whose files then cannot).
class FaultyListing : public platform::FolderListing {
public:
    std::vector<platform::ListingEntry> files(const std::string& folder) override;
    std::vector<platform::ListingEntry> subFolders(const std::string& folder) override;

    enum class Reads { Both, FilesOnly };
    void failBelow(const std::string& folder, int errnoValue, Reads reads = Reads::Both) {
        m_failingFolder = folder;
        m_errno = errnoValue;
        m_reads = reads;
    }
    void heal() { m_failingFolder.clear(); }

    int fileReads() const { return m_fileReads; }
    /// The folder of every read of files, in order.
    const std::vector<std::string>& fileReadFolders() const { return m_fileReadFolders; }

private:
    void failIfAsked(const std::string& folder) const;

    std::string m_failingFolder;
    int m_errno = 0;
    Reads m_reads = Reads::Both;
    int m_fileReads = 0;
    std::vector<std::string> m_fileReadFolders;
};

}  // namespace browser_testing
