// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/name_pair.h"

namespace engine {

/// The file system's copy and delete, as the renaming pass uses them, and the one question the
/// pass asks before it touches anything. Every name is a single file name (raw bytes) inside
/// `folder`, an absolute folder path; nothing is ever created or removed in another folder.
/// Every failure throws PlatformError and leaves things as they were, except where a function
/// says otherwise.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    /// Makes `targetName` a complete, independent copy of `sourceName` (data, permission bits,
    /// owner where allowed, access and modification times; a symbolic link is copied as a link).
    /// Never replaces anything: a target that exists in any form (file, folder, link, broken
    /// link, the source itself) fails with kFileAlreadyExists. A name that is empty, "." or
    /// "..", holds '/' or NUL, or is too long for the file system fails with kBadFileName. A
    /// missing source fails with kFileNotFound; a source that is a folder or anything else but a
    /// regular file or a link fails with kPathFileAccessError; a folder that does not exist
    /// fails with kPathNotFound. The target name appears only once its data is complete and on
    /// the disk (in a pass, at the latest by makeDurable()); a failure leaves no temporary. A
    /// source that changes while it is copied (written, grown, shrunk, replaced under its name)
    /// fails with kPathFileAccessError and leaves no copy.
    virtual void copyFile(const std::string& folder, NamePair names) = 0;

    /// Removes `name` (a link is removed itself, never what it points to). Refuses a read-only
    /// file (no write permission for its owner) and a folder with kPathFileAccessError; a
    /// missing name fails with kFileNotFound.
    virtual void deleteFile(const std::string& folder, const std::string& name) = 0;

    /// Leaves the state that copyFile then deleteFile leaves: `targetName` holding every byte and
    /// attribute of `sourceName`, and `sourceName` gone. Done as one no-replace rename where that
    /// is the same; otherwise (a read-only source, a source with other hard links, a source the
    /// file system will not let be moved, such as an immutable one, a file system that cannot
    /// rename without replacing) as copy, flush to disk, delete. Fails as copyFile
    /// and deleteFile fail; a failure of the copy leaves everything as it was, a failure of the
    /// delete (a read-only source: kPathFileAccessError; an immutable one: kPermissionDenied;
    /// `sourceName` no longer the file that was copied, another program having saved a new
    /// version there: kPathFileAccessError) leaves both names.
    virtual void copyThenDelete(const std::string& folder, NamePair names) = 0;

    /// Whether `name` exists in `folder` in any form (file, folder, link, broken link), as
    /// copyFile would find it taken. A name that copyFile would refuse (empty, "." or "..",
    /// '/' or NUL, too long for the file system) fails with kBadFileName. A folder that does
    /// not exist fails with kPathNotFound or answers false (every change in it then fails with
    /// kPathNotFound). Changes nothing.
    virtual bool nameExists(const std::string& folder, const std::string& name) = 0;

    /// A pass is about to work in `folder` until passEnded(): the operations may keep the folder
    /// open for that long instead of opening it for every call. Nothing may be kept open once the
    /// pass has ended, so that no drive stays busy after it. May fail as the calls in `folder`
    /// would.
    virtual void passStarting(const std::string& folder) { static_cast<void>(folder); }

    /// Puts everything the pass has done in its folder since passStarting() on the disk: the
    /// copies' data, the new names and the removed old ones, so that a power cut from now on
    /// changes nothing. A copy may wait, unnamed, for this (or for later calls) to be given its
    /// name: this names such copies in the order they were made, stopping at the first that
    /// cannot be named (its failure is thrown once the rest is flushed). Costs nothing when the
    /// pass changed nothing.
    virtual void makeDurable() {}

    virtual void passEnded() noexcept {}
};

/// Tells `files` of a pass in `folder` for as long as it lives.
class PassInFolder {
public:
    PassInFolder(FileOperations& files, const std::string& folder) : m_files(files) {
        m_files.passStarting(folder);
    }
    ~PassInFolder() { m_files.passEnded(); }
    PassInFolder(const PassInFolder&) = delete;
    PassInFolder& operator=(const PassInFolder&) = delete;

private:
    FileOperations& m_files;
};

}  // namespace engine
