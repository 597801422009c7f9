// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/pass_progress.h"
#include "engine/pass_session.h"
#include "platform/copy_ahead.h"
#include "platform/copy_batch.h"
#include "platform/copy_ends.h"
#include "platform/copy_observer.h"
#include "platform/device_memory.h"
#include "platform/hidden_name.h"
#include "platform/identity_look_ahead.h"
#include "platform/pass_folder_names.h"
#include "platform/unique_fd.h"

namespace platform {

class PosixFileOperations;

/// A run in one folder on Linux (see engine::PassSession). It keeps the folder open for as long
/// as it lives and works only relative to that descriptor, so a name never reaches another
/// folder; a call that names another folder is passed to the plain file operations.
///
/// Copies are made complete as unnamed files and wait, in a CopyBatch, to get their names a batch
/// at a time after one flush; any other change names the waiting copies first, so that every
/// change is still made in the order it was asked for, and commit() names the rest. Before the
/// first change the names of the folder may be answered from one read of it (PassFolderNames)
/// and the identities of the run's files looked up on a thread of their own
/// (IdentityLookAhead); once a copy has been named, the small files of the copies the record
/// names are copied ahead on a few threads (CopyAhead).
///
/// Threads: every call is made on the run's own thread, which alone touches this object's
/// members. The look-ahead's thread reads the folder only through its descriptor and hands its
/// findings over when taken; the copying threads write only unnamed files and hand them over in
/// their turn (CopyAhead's members guarded by its mutex). Both are joined before anything is
/// changed that they could see: the look-ahead at the first change, the copying ahead at every
/// call but a copy that follows the expected ones, and at commit(). The progress (PassProgress)
/// is told from the run's thread alone; its flushing state is set here alone, during commit()
/// and the flush of a large batch on the way.
class PosixPassSession final : public engine::PassSession, public engine::FileOperations {
public:
    /// Opens `folder`; `names` are looked up ahead. Fails as openFolder.
    PosixPassSession(PosixFileOperations& plain, const std::string& folder,
                     const std::vector<std::string>& names, engine::PassProgress* progress);
    /// Discards the copies still waiting, which leaves nothing of them, and closes the folder.
    ~PosixPassSession() override;
    PosixPassSession(const PosixPassSession&) = delete;
    PosixPassSession& operator=(const PosixPassSession&) = delete;

    // engine::PassSession
    engine::FileOperations& files() noexcept override { return *this; }
    std::string hiddenNamePrefix() const override { return m_hiddenNames.prefix(); }
    /// The record's copies are the ones to copy ahead.
    void changesBegin(const engine::PassRecord& record) override;
    void commit() override;

    // engine::FileOperations
    void copyFile(const std::string& folder, engine::NamePair names) override;
    void deleteFile(const std::string& folder, const std::string& name) override;
    void copyThenDelete(const std::string& folder, engine::NamePair names) override;
    void changeCase(const std::string& folder, engine::NamePair names) override;
    /// Once letterCaseIn has found the folder to compare names byte for byte and until the
    /// first change, answered from one read of the folder.
    bool nameExists(const std::string& folder, const std::string& name) override;
    engine::NameHolder nameHolder(const std::string& folder,
                                  const std::string& name) noexcept override;
    long long dataSize(const std::string& folder, const std::string& name) noexcept override;
    std::optional<engine::FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) override;
    std::vector<std::optional<engine::FileIdentity>> identifyEach(
        const std::string& folder, const std::vector<std::string>& names) override;
    void removeCopy(const std::string& folder, const std::string& name,
                    const engine::FileIdentity& made) override;
    void removePartialCopy(const std::string& folder, engine::NamePair names,
                           const engine::FileIdentity& partial,
                           const engine::FileIdentity& original) override;
    int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) override;
    engine::LetterCase letterCaseIn(const std::string& folder, const std::string& sample) override;

    /// For the tests: waits until the identities expected are looked up.
    void finishLookAhead() noexcept { m_lookAhead.finish(); }
    /// For the tests: waits until the copies that may be made ahead now are made.
    void finishCopyingAhead() noexcept { m_copyAhead.finish(); }

private:
    /// A flush of this much data takes long enough for the progress window to say so; a copy this
    /// large sends its data on to the disk as it is made.
    static constexpr off_t kLongFlush = off_t{16} << 20;

    enum class Durability {
        kBatched,  ///< data is on the disk before the name; both by commit() at the latest
        kFlushed,  ///< data and name are on the disk before the call returns
    };

    bool isOwnFolder(const std::string& folder) const noexcept { return folder == m_folder; }
    /// What a copy tells of its bytes: m_progress, if there is one.
    std::function<void(off_t, off_t)> copyProgress() const;
    /// Before any change: what was read of the folder ahead of time is forgotten, the copying
    /// ahead stops unless `copying`, and the waiting copies are named unless `copying`.
    void beforeChange(bool copying = false);
    /// Flushes and names the copies waiting in the batch.
    void publishBatch();
    /// Adds the copy of `names` made ahead to the batch, if there is one and its source is still
    /// the file that was copied.
    bool useCopyMadeAhead(const engine::NamePair& names);
    /// After a copy: the copies expected after it are started.
    void copyAheadAfter();
    /// Returns the source's status as it was copied.
    struct stat copyEntry(const engine::NamePair& names, Durability durability);
    void copyRegular(const SourceFile& source, const engine::NamePair& names,
                     Durability durability);
    void deleteCopied(const std::string& name, const struct stat& copied);
    void deleteEntry(const std::string& name);
    void deleteEntry(const std::string& name, const struct stat& status);

    PosixFileOperations& m_plain;  ///< for calls in other folders, and what it found out
    DeviceMemory& m_device;
    CopyObserver* m_observer;
    uid_t m_user;  ///< the effective user, who owns the files the run may read without asking
    engine::PassProgress* m_progress;
    std::string m_folder;
    UniqueFd m_folderFd;
    engine::LetterCase m_letterCase = engine::LetterCase::kUnknown;
    PassFolderNames m_names;
    bool m_changed = false;     ///< the folder is to be flushed at the commit
    bool m_committing = false;  ///< the progress says the disk is written to, until the end
    CopyBatch m_batch;
    HiddenNames m_hiddenNames;
    IdentityLookAhead m_lookAhead;  ///< before the first change
    std::size_t m_roomAhead = 0;    ///< copies made ahead at once (two descriptors each at most)
    CopyAhead m_copyAhead;
};

}  // namespace platform
