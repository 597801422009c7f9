// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "engine/file_operations.h"
#include "engine/pass_progress.h"
#include "platform/copy_ahead.h"
#include "platform/copy_batch.h"
#include "platform/copy_ends.h"
#include "platform/copy_observer.h"
#include "platform/folder_capabilities.h"
#include "platform/hidden_name.h"
#include "platform/identity_look_ahead.h"
#include "platform/pass_folder_names.h"
#include "platform/unique_fd.h"

namespace platform {

/// The file operations on Linux. Every call opens the folder by its path (raw bytes, any
/// encoding) and then works only relative to that descriptor, so a name never reaches another
/// folder. Copies are made complete under a temporary and then appear under their name at once,
/// never replacing anything, and only once their data is on the disk; copyThenDelete is a single
/// no-replace rename wherever that leaves the same state as a copy and a delete.
///
/// In a pass's folder the copies wait, unnamed, in a CopyBatch and get their names a batch at a
/// time after one flush; any other call there, and makeDurable(), names the waiting copies first,
/// so that every change is still made in the order it was asked for.
///
/// It remembers, for the file system it last worked on, which of its capabilities turned out
/// to be missing, so that a pass over many files does not ask again for each file. Not safe for
/// use by several threads at once.
class PosixFileOperations final : public engine::FileOperations {
public:
    /// `allowed` bounds what it may use: clearing a capability makes it take the fallback that a
    /// file system without that capability gets.
    explicit PosixFileOperations(const FolderCapabilities& allowed = FolderCapabilities{});

    void copyFile(const std::string& folder, engine::NamePair names) override;
    void deleteFile(const std::string& folder, const std::string& name) override;
    void copyThenDelete(const std::string& folder, engine::NamePair names) override;
    /// In the pass's folder, once letterCaseIn has found it to compare names byte for byte and
    /// until the pass's first change, answered from one read of the folder.
    bool nameExists(const std::string& folder, const std::string& name) override;
    engine::NameHolder nameHolder(const std::string& folder,
                                  const std::string& name) noexcept override;
    long long dataSize(const std::string& folder, const std::string& name) noexcept override;
    std::optional<engine::FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) override;
    /// Looks a long list up with a few threads at once.
    std::vector<std::optional<engine::FileIdentity>> identifyEach(
        const std::string& folder, const std::vector<std::string>& names) override;
    /// In the pass's folder, looks them up on a thread of its own until identifyEach() or the
    /// first change.
    void expectIdentities(const std::string& folder,
                          const std::vector<std::string>& names) override;
    /// In the pass's folder, once a copy has been named there, the small files among them are
    /// copied ahead on a few threads (CopyAhead), unless an observer is set.
    void expectCopies(const std::string& folder, std::vector<engine::NamesOfCopy> copies) override;
    void removeCopy(const std::string& folder, const std::string& name,
                    const engine::FileIdentity& made) override;
    void removePartialCopy(const std::string& folder, engine::NamePair names,
                           const engine::FileIdentity& partial,
                           const engine::FileIdentity& original) override;
    /// Drawn anew at each passStarting().
    std::string hiddenNamePrefix() const override;
    int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) override;
    void changeCase(const std::string& folder, engine::NamePair names) override;
    engine::LetterCase letterCaseIn(const std::string& folder, const std::string& sample) override;

    /// For the tests: waits until the identities expected are looked up.
    void finishLookAhead() noexcept { m_lookAhead.finish(); }
    /// For the tests: waits until the copies that may be made ahead now are made.
    void finishCopyingAhead() noexcept { m_copyAhead.finish(); }

    /// Has `observer` (which must outlive this object's use, or be null) told at its point of
    /// every copy, for the tests that act there as another program would.
    void setObserver(CopyObserver* observer) noexcept { m_observer = observer; }

    /// Has `progress` (which must outlive this object's use, or be null) told the bytes of every
    /// copy as they are made; a PassCancelled it throws discards the copy, leaving the folder as
    /// a failed copy leaves it.
    void setProgress(engine::PassProgress* progress) noexcept { m_progress = progress; }

    /// Opens `folder` once for the calls that name it until passEnded().
    void passStarting(const std::string& folder) override;
    /// Names the copies still waiting for their flush, then flushes the folder if the pass
    /// changed anything in it.
    void makeDurable() override;
    /// Names copies still waiting (makeDurable() was not reached), as far as it can, and closes
    /// the folder.
    void passEnded() noexcept override;

private:
    enum class Durability {
        kBatched,  ///< data is on the disk before the name; both by makeDurable() at the latest
        kFlushed,  ///< data and name are on the disk before the call returns
    };

    /// The folder open for one call: the pass's own descriptor when it names the pass's folder.
    struct FolderFd {
        UniqueFd owned;
        int fd;
        int get() const noexcept { return fd; }
    };
    FolderFd openFolderFor(const std::string& folder) const;
    /// What a copy tells of its bytes: m_progress, if there is one.
    std::function<void(off_t, off_t)> copyProgress() const;

    FolderCapabilities& capabilitiesFor(dev_t device);
    bool isPassFolder(const std::string& folder) const noexcept;
    /// Before any change in any folder: what was read of the pass's folder ahead of time is
    /// forgotten.
    void folderChanging() noexcept;
    /// In the pass's folder, from the first change on: the waiting copies are named and the
    /// folder is to be flushed at the end.
    void beforeChange(const std::string& folder);
    /// Flushes and names the copies waiting in the batch.
    void publishBatch();
    /// Adds the copy of `names` made ahead to the batch, if there is one and its source is still
    /// the file that was copied.
    bool useCopyMadeAhead(int dirFd, const engine::NamePair& names);
    /// After a copy in the pass's folder: the copies expected after it are started.
    void copyAheadAfter(int dirFd);
    /// Returns the source's status as it was copied.
    struct stat copyEntry(int dirFd, const engine::NamePair& names, Durability durability);
    void copyRegular(const SourceFile& source, int dirFd, const engine::NamePair& names,
                     Durability durability);
    void deleteCopied(int dirFd, const std::string& name, const struct stat& copied);
    void deleteEntry(int dirFd, const std::string& name);
    void deleteEntry(int dirFd, const std::string& name, const struct stat& status);

    FolderCapabilities m_allowed;
    bool m_haveDevice = false;
    dev_t m_device = 0;
    FolderCapabilities m_capabilities;  ///< of m_device
    CopyObserver* m_observer = nullptr;
    engine::PassProgress* m_progress = nullptr;
    std::string m_passFolder;
    UniqueFd m_passFolderFd;
    engine::LetterCase m_passLetterCase = engine::LetterCase::kUnknown;
    PassFolderNames m_passNames;
    uid_t m_user;  ///< the effective user, who owns the files the pass may read without asking
    bool m_passChanged = false;
    /// A copy on m_device has been named, so the way it was named works there and later copies
    /// may wait in the batch.
    bool m_namingWorks = false;
    CopyBatch m_batch;
    HiddenNames m_hiddenNames;      ///< of the pass under way, or of the last one
    IdentityLookAhead m_lookAhead;  ///< in the pass's folder, before its first change
    std::vector<engine::NamesOfCopy> m_expectedCopies;  ///< in the pass's folder, in order
    std::size_t m_expectedNext = 0;                     ///< the next of them to be asked for
    std::size_t m_roomAhead = 0;  ///< copies made ahead at once (two descriptors each at most)
    CopyAhead m_copyAhead;
};

}  // namespace platform
