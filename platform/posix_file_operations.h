// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "engine/file_operations.h"
#include "platform/folder_capabilities.h"

namespace platform {

/// The file operations on Linux. Every call opens the folder by its path (raw bytes, any
/// encoding) and then works only relative to that descriptor, so a name never reaches another
/// folder. Copies are made complete under a temporary and then appear under their name at once,
/// never replacing anything; copyThenDelete is a single no-replace rename wherever that leaves
/// the same state as a copy and a delete.
///
/// It remembers, for the file system it last worked on, which of its capabilities turned out
/// to be missing, so that a pass over many files does not ask again for each file. Not safe for
/// use by several threads at once.
class PosixFileOperations final : public engine::FileOperations {
public:
    /// `allowed` bounds what it may use: clearing a capability makes it take the fallback that a
    /// file system without that capability gets.
    explicit PosixFileOperations(const FolderCapabilities& allowed = FolderCapabilities{});

    void copyFile(const std::string& folder, const std::string& sourceName,
                  const std::string& targetName) override;
    void deleteFile(const std::string& folder, const std::string& name) override;
    void copyThenDelete(const std::string& folder, const std::string& sourceName,
                        const std::string& targetName) override;

private:
    enum class Durability {
        kLeftToTheSystem,
        kFlushed,  ///< data and name are on the disk before the call returns
    };

    FolderCapabilities& capabilitiesFor(dev_t device);
    void copyEntry(int dirFd, const std::string& sourceName, const std::string& targetName,
                   Durability durability);
    void copyRegular(int dirFd, int sourceFd, const struct stat& source,
                     const std::string& targetName, Durability durability);
    void deleteEntry(int dirFd, const std::string& name);

    FolderCapabilities m_allowed;
    uid_t m_user;  ///< the effective user, who can read a file only as its permissions say
    bool m_haveDevice = false;
    dev_t m_device = 0;
    FolderCapabilities m_capabilities;  ///< of m_device
};

}  // namespace platform
