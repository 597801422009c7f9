// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pass_session.h"
#include "platform/copy_observer.h"
#include "platform/device_memory.h"
#include "platform/folder_capabilities.h"

namespace platform {

class PosixPassSession;

/// The file operations on Linux. Every call opens the folder by its path (raw bytes, any
/// encoding) and then works only relative to that descriptor, so a name never reaches another
/// folder. Copies are made complete under a temporary and then appear under their name at once,
/// never replacing anything, and only once their data is on the disk; copyThenDelete is a single
/// no-replace rename wherever that leaves the same state as a copy and a delete.
///
/// A change made here is a run of its own, one PosixPassSession committed before the call
/// returns: complete and on the disk. A run of many changes begins a session of its own
/// (beginPass), which keeps the folder open and flushes once.
///
/// It remembers, for the file system it last worked on, which of its capabilities turned out
/// to be missing (DeviceMemory), for its sessions too. Not safe for use by several threads at
/// once, nor beside a session of its own on another thread.
class PosixFileOperations final : public engine::FileSystem {
public:
    /// `allowed` bounds what it may use: clearing a capability makes it take the fallback that a
    /// file system without that capability gets.
    explicit PosixFileOperations(const FolderCapabilities& allowed = FolderCapabilities{});
    ~PosixFileOperations() override;
    PosixFileOperations(const PosixFileOperations&) = delete;
    PosixFileOperations& operator=(const PosixFileOperations&) = delete;

    std::unique_ptr<engine::PassSession> beginPass(const std::string& folder,
                                                   const std::vector<std::string>& names,
                                                   engine::PassProgress* progress) override;

    void copyFile(const std::string& folder, engine::NamePair names) override;
    void deleteFile(const std::string& folder, const std::string& name) override;
    void copyThenDelete(const std::string& folder, engine::NamePair names) override;
    void changeCase(const std::string& folder, engine::NamePair names) override;
    void removeCopy(const std::string& folder, const std::string& name,
                    const engine::FileIdentity& made) override;
    void removePartialCopy(const std::string& folder, engine::NamePair names,
                           const engine::FileIdentity& partial,
                           const engine::FileIdentity& original) override;
    int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) override;

    bool nameExists(const std::string& folder, const std::string& name) override;
    engine::NameHolder nameHolder(const std::string& folder,
                                  const std::string& name) noexcept override;
    long long dataSize(const std::string& folder, const std::string& name) noexcept override;
    std::optional<engine::FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) override;
    /// Looks a long list up with a few threads at once.
    std::vector<std::optional<engine::FileIdentity>> identifyEach(
        const std::string& folder, const std::vector<std::string>& names) override;
    engine::LetterCase letterCaseIn(const std::string& folder, const std::string& sample) override;

    /// Has `observer` (which must outlive this object's use, or be null) told at its point of
    /// every copy, in this object's calls and in the sessions it begins, for the tests that act
    /// there as another program would. It only watches: everything runs as without it.
    void setObserver(CopyObserver* observer) noexcept { m_observer = observer; }

    /// For the tests: the session begun last, while it lives (else null).
    PosixPassSession* liveSession() const noexcept { return m_live; }

private:
    friend class PosixPassSession;

    /// A change in `folder` as a run of its own, committed before it returns.
    template <typename Change>
    auto asRunOfItsOwn(const std::string& folder, Change change);

    DeviceMemory m_device;
    CopyObserver* m_observer = nullptr;
    uid_t m_user;  ///< the effective user, who owns the files it may read without asking
    PosixPassSession* m_live = nullptr;
};

}  // namespace platform
