// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/failure_cause.h"
#include "engine/file_identity.h"
#include "engine/name_pair.h"
#include "engine/platform_error.h"

namespace engine {

/// Whether a folder tells names apart that differ only in letter case.
enum class LetterCase {
    kUnknown,   ///< not found out: every name is taken as it is
    kDistinct,  ///< `IMG_0001.JPG` and `IMG_0001.jpg` are two names (ext4, btrfs, tmpfs)
    kFolded,    ///< they are one name (FAT, exFAT, some FUSE and ext4 casefold folders)
};

/// The file system's copy and delete, as the renaming pass uses them, and the questions the
/// pass asks before it touches anything. Every name is a single file name (raw bytes) inside
/// `folder`, an absolute folder path; nothing is ever created or removed in another folder.
/// Every failure throws PlatformError and leaves things as they were, except where a function
/// says otherwise.
///
/// Called on a FileSystem, each change is complete and on the disk when the call returns; called on
/// a PassSession's files(), the changes in its folder are on the disk once it has committed.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    /// Makes `names.target` a complete, independent copy of `names.source` (data, permission bits,
    /// owner where allowed, access and modification times; a symbolic link is copied as a link).
    /// Never replaces anything: a target that exists in any form (file, folder, link, broken
    /// link, the source itself) fails with kFileAlreadyExists. A name that is empty, "." or
    /// "..", holds '/' or NUL, or is too long for the file system fails with kBadFileName. A
    /// missing source fails with kFileNotFound; a source that is a folder or anything else but a
    /// regular file or a link fails with kPathFileAccessError; a folder that does not exist
    /// fails with kPathNotFound. The target name appears only once its data is complete and on
    /// the disk (in a pass session, at the latest by its commit()); a failure leaves no temporary.
    /// A source that changes while it is copied (written, grown, shrunk, replaced under its name)
    /// fails with kPathFileAccessError and leaves no copy.
    virtual void copyFile(const std::string& folder, NamePair names) = 0;

    /// Removes `name` (a link is removed itself, never what it points to). Refuses a read-only
    /// file (no write permission for its owner) and a folder with kPathFileAccessError; a
    /// missing name fails with kFileNotFound.
    virtual void deleteFile(const std::string& folder, const std::string& name) = 0;

    /// Leaves the state that copyFile then deleteFile leaves: `names.target` holding every byte
    /// and attribute of `names.source`, and `names.source` gone. Done as one no-replace rename
    /// where that is the same; otherwise (a read-only source, a source with other hard links, a
    /// source the file system will not let be moved, such as an immutable one, a file system that
    /// cannot rename without replacing) as copy, flush to disk, delete. Fails as copyFile and
    /// deleteFile fail; a failure of the copy leaves everything as it was, a failure of the delete
    /// (a read-only source: kPathFileAccessError; an immutable one: kPermissionDenied;
    /// `names.source` no longer the file that was copied, another program having saved a new
    /// version there: kPathFileAccessError) leaves both names.
    virtual void copyThenDelete(const std::string& folder, NamePair names) = 0;

    /// In a folder that folds letter case (letterCaseIn said kFolded), gives `names.source` its
    /// own name in another case, `names.target`, as one rename or through a temporary name where
    /// the file system needs one. Refuses with kFileAlreadyExists, changing nothing, a target
    /// that the file system does not find to be the source itself, and where the case cannot be
    /// changed without the risk of replacing a file. Operations that never answer kFolded are
    /// never asked.
    virtual void changeCase(const std::string& folder, NamePair names) {
        static_cast<void>(folder);
        throw PlatformError(kFileAlreadyExists, "change case: " + names.target + " is taken");
    }

    /// Whether `name` exists in `folder` in any form (file, folder, link, broken link), as
    /// copyFile would find it taken. A name that copyFile would refuse (empty, "." or "..",
    /// '/' or NUL, too long for the file system) fails with kBadFileName. A folder that does
    /// not exist fails with kPathNotFound or answers false (every change in it then fails with
    /// kPathNotFound). Changes nothing.
    virtual bool nameExists(const std::string& folder, const std::string& name) = 0;

    /// What holds `name`, which exists, in `folder`: asked only once a pass has failed on it, to
    /// tell the user. Never throws; kUnknown when it cannot tell.
    virtual NameHolder nameHolder(const std::string& folder, const std::string& name) noexcept {
        static_cast<void>(folder);
        static_cast<void>(name);
        return NameHolder::kUnknown;
    }

    /// The bytes a copy of `name` in `folder` would move, for weighing a pass's progress: the
    /// size of a regular file, 0 for anything else or when it cannot tell. Never throws.
    virtual long long dataSize(const std::string& folder, const std::string& name) noexcept {
        static_cast<void>(folder);
        static_cast<void>(name);
        return 0;
    }

    /// The identity of what `name` holds now (a link's own, never its target's), or nothing when
    /// the name is free. Fails as nameExists fails. Changes nothing.
    virtual std::optional<FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) = 0;

    /// What identify() says of each of `names` in `folder`, in their order: the operations may
    /// look several up at once. Fails as identify fails. Changes nothing.
    virtual std::vector<std::optional<FileIdentity>> identifyEach(
        const std::string& folder, const std::vector<std::string>& names) {
        std::vector<std::optional<FileIdentity>> found;
        found.reserve(names.size());
        for (const std::string& name : names) {
            found.push_back(identify(folder, name));
        }
        return found;
    }

    /// Removes `name` if it still holds exactly `made` (a copy this program made and nobody has
    /// touched since), read-only or not; anything else under the name fails with
    /// kPathFileAccessError and stays. A missing name fails with kFileNotFound.
    virtual void removeCopy(const std::string& folder, const std::string& name,
                            const FileIdentity& made) = 0;

    /// Removes `names.target` if it is a copy of `names.source`, whole or cut short, holding
    /// nothing that the source does not: a regular file (with no other link, unless it is as long
    /// as the source) that is still the file `partial` was, with its size and modification time,
    /// no longer than the source, which is still the file `original` was, with its size and
    /// modification time, and whose every byte is the source's byte at the same place. All that is
    /// checked right before the name is removed; anything else under the name fails with
    /// kPathFileAccessError and stays. A missing name fails with kFileNotFound.
    virtual void removePartialCopy(const std::string& folder, NamePair names,
                                   const FileIdentity& partial, const FileIdentity& original) = 0;

    /// Removes every regular file of `folder` whose name is one of the hidden temporary names
    /// that begin with `prefix`, as a pass session gave it (PassSession::hiddenNamePrefix) in a run
    /// a crash cut short: copies that never got their name, no one's data. Never anything else (a
    /// folder, a link, a name of another form); a prefix that is not of the form these operations
    /// give removes nothing. Returns how many it removed. Fails with PlatformError when the folder
    /// cannot be read or a name not be removed, having removed the others.
    virtual int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) = 0;

    /// How `folder` compares names, found out from `sample`, the name of a file in it holding an
    /// ASCII letter: that name with the case of each such letter changed resolves to the same
    /// entry (kFolded), or to nothing or an entry of its own (kDistinct). In a folder that folds
    /// case, names equal but for the case of ASCII letters are one name. Where a pass's folder
    /// turns out to be kDistinct, the pass's further nameExists calls may be answered from one read
    /// of the folder. Changes nothing; fails as nameExists.
    virtual LetterCase letterCaseIn(const std::string& folder, const std::string& sample) {
        static_cast<void>(folder);
        static_cast<void>(sample);
        return LetterCase::kUnknown;
    }
};

}  // namespace engine
