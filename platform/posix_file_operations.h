// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "engine/file_operations.h"
#include "platform/copy_ends.h"
#include "platform/copy_observer.h"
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
    bool nameExists(const std::string& folder, const std::string& name) override;

    /// Has `observer` (which must outlive this object's use, or be null) told at its point of
    /// every copy, for the tests that act there as another program would.
    void setObserver(CopyObserver* observer) noexcept { m_observer = observer; }

private:
    enum class Durability {
        kLeftToTheSystem,
        kFlushed,  ///< data and name are on the disk before the call returns
    };

    FolderCapabilities& capabilitiesFor(dev_t device);
    /// Returns the source's status as it was copied.
    struct stat copyEntry(int dirFd, const NamePair& names, Durability durability);
    void copyRegular(const SourceFile& source, int dirFd, const NamePair& names,
                     Durability durability);
    void deleteCopied(int dirFd, const std::string& name, const struct stat& copied);
    void deleteEntry(int dirFd, const std::string& name);
    void deleteEntry(int dirFd, const std::string& name, const struct stat& status);

    FolderCapabilities m_allowed;
    bool m_haveDevice = false;
    dev_t m_device = 0;
    FolderCapabilities m_capabilities;  ///< of m_device
    CopyObserver* m_observer = nullptr;
};

}  // namespace platform
