// SPDX-License-Identifier: GPL-3.0-or-later
// The changes a run makes in its folder: copies, moves, deletes and changes of letter case.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "engine/rename_plan.h"
#include "platform/attribute_copy.h"
#include "platform/data_copy.h"
#include "platform/disk_flush.h"
#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/fresh_status.h"
#include "platform/no_replace_move.h"
#include "platform/pending_file.h"
#include "platform/posix_file_operations.h"
#include "platform/posix_pass_session.h"
#include "platform/symlink_copy.h"

namespace platform {

namespace {

// Only regular files and links are files to this program; a folder must never be moved by the
// rename that stands for a copy and a delete.
void requireFileOrLink(const struct stat& st, const char* what) {
    if (S_ISDIR(st.st_mode)) {
        throw errnoError(EISDIR, what);
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        throw engine::PlatformError(engine::kPathFileAccessError,
                                    std::string(what) + ": not a regular file");
    }
}

bool isReadOnly(const struct stat& st) {
    return !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// By the user's real access (permission bits, access control lists, capabilities), as the
// copy's open would find it. The owner's access is the mode's owner bits, with an access control
// list or without, so a file of the user's own that its owner may read needs no question.
bool isReadable(int dirFd, const std::string& name, const struct stat& st, uid_t user) {
    if (st.st_uid == user && (st.st_mode & S_IRUSR) != 0) {
        return true;
    }
    return ::faccessat(dirFd, name.c_str(), R_OK, AT_EACCESS) == 0;
}

// The same file seen under two names of a folder that folds case: a FUSE file system may give
// each name its own inode number, so the rest of what the two statuses tell must agree.
bool isSameFileSeenTwice(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_mode == b.st_mode && a.st_nlink == b.st_nlink &&
           a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Where the file system takes no other names.
constexpr char kAsciiTemporaryPrefix[] = "zurario-work_";

// Another program changed the file while it was copied (saved a new version, appended to it)
// or put another file under its name: the copy is not of the file there now.
[[noreturn]] void throwChanged(const char* what) {
    throw engine::PlatformError(engine::kPathFileAccessError, what);
}

// Until the folder is on the disk the new name might not survive a power cut, so a copy whose
// folder cannot be flushed has not been made.
void syncFolderWithNewName(int dirFd, const std::string& name) {
    try {
        flushFolder(dirFd);
    } catch (const engine::PlatformError&) {
        ::unlinkat(dirFd, name.c_str(), 0);
        throw;
    }
}

// A copy this large sends its data on to the disk piece by piece as it is made (write-behind),
// so that the flush before it is named has little left to wait for.
std::function<void(off_t, off_t)> withWriteBehind(int fd, off_t size, off_t longFlush,
                                                  std::function<void(off_t, off_t)> report) {
    if (size < longFlush) {
        return report;
    }
    return [fd, report = std::move(report), sent = off_t{0}](off_t done, off_t total) mutable {
        // Only starts the writing; a failure shows in the flush that follows.
        ::sync_file_range(fd, sent, done - sent, SYNC_FILE_RANGE_WRITE);
        sent = done;
        if (report) {
            report(done, total);
        }
    };
}

}  // namespace

void PosixPassSession::copyFile(const std::string& folder, engine::NamePair names) {
    if (!isOwnFolder(folder)) {
        m_plain.copyFile(folder, names);
        return;
    }
    checkFileName(names.source, "copy: source name");
    checkFileName(names.target, "copy: target name");
    beforeChange(true);
    if (useCopyMadeAhead(names)) {
        return;
    }
    copyEntry(names, Durability::kBatched);
    copyAheadAfter();
}

void PosixPassSession::deleteFile(const std::string& folder, const std::string& name) {
    if (!isOwnFolder(folder)) {
        m_plain.deleteFile(folder, name);
        return;
    }
    checkFileName(name, "delete: name");
    beforeChange();
    deleteEntry(name);
}

void PosixPassSession::copyThenDelete(const std::string& folder, engine::NamePair names) {
    if (!isOwnFolder(folder)) {
        m_plain.copyThenDelete(folder, names);
        return;
    }
    const std::string& sourceName = names.source;
    checkFileName(sourceName, "move: source name");
    checkFileName(names.target, "move: target name");
    beforeChange();
    const int dirFd = m_folderFd.get();
    struct stat source;
    if (::fstatat(dirFd, sourceName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "move: the source");
    }
    requireFileOrLink(source, "move: the source");
    FolderCapabilities& capabilities = m_device.capabilitiesFor(source.st_dev);
    // A rename would delete a read-only file that a delete refuses, would move a file that a
    // copy could not read, and would take the other hard links' file along instead of making
    // an independent copy.
    const bool renameIsTheSame =
        capabilities.noReplaceRename && !isReadOnly(source) &&
        (S_ISLNK(source.st_mode) ||
         (source.st_nlink == 1 && isReadable(dirFd, sourceName, source, m_user)));
    if (renameIsTheSame) {
        switch (renameNoReplace(dirFd, names)) {
            case RenameOutcome::kRenamed:
                return;
            case RenameOutcome::kUnsupported:
                capabilities.noReplaceRename = false;
                break;
            case RenameOutcome::kNotPermitted:
                // A file that may not be moved may still be copied; its delete then refuses,
                // and both names stay, as after a copy and a refused delete.
                break;
        }
    }
    // The old file goes only once its copy cannot be lost to a power cut, and only if it is
    // still the file that was copied.
    const struct stat copied = copyEntry(names, Durability::kFlushed);
    if (m_observer != nullptr) {
        m_observer->copyMade(sourceName);
    }
    deleteCopied(sourceName, copied);
}

void PosixPassSession::changeCase(const std::string& folder, engine::NamePair names) {
    if (!isOwnFolder(folder)) {
        m_plain.changeCase(folder, names);
        return;
    }
    checkFileName(names.source, "change case: source name");
    checkFileName(names.target, "change case: target name");
    beforeChange();
    const int dirFd = m_folderFd.get();
    struct stat source;
    struct stat target;
    if (::fstatat(dirFd, names.source.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "change case: the source");
    }
    requireFileOrLink(source, "change case: the source");
    // A plain rename replaces what the new name holds: here that must be the file itself.
    if (!statusOf(dirFd, names.target, target, "change case: the target") ||
        !isSameFileSeenTwice(source, target)) {
        throw engine::PlatformError(engine::kFileAlreadyExists,
                                    "change case: the new name is another file's: " + names.target);
    }
    if (isReadOnly(source)) {
        throw engine::PlatformError(engine::kPathFileAccessError,
                                    "change case: the file is read-only");
    }
    // Not by a plain rename onto the name: a FUSE FAT has been seen to garble the file's data
    // that way. Moved away and back as any other move, through a visible temporary name; one
    // in ASCII where the file system refuses the usual one.
    for (const char* prefix : {engine::kTemporaryPrefix, kAsciiTemporaryPrefix}) {
        const std::string temporary = prefix + names.source;
        try {
            copyThenDelete(folder, {.source = names.source, .target = temporary});
        } catch (const engine::PlatformError&) {
            if (prefix == engine::kTemporaryPrefix) {
                continue;  // nothing was changed
            }
            throw;
        }
        try {
            copyThenDelete(folder, {.source = temporary, .target = names.target});
        } catch (const engine::PlatformError&) {
            try {
                copyThenDelete(folder, {.source = temporary, .target = names.source});
            } catch (const engine::PlatformError&) {
                // The file is whole under the temporary name; the first failure is the one
                // the user hears of.
            }
            throw;
        }
        return;
    }
}

struct stat PosixPassSession::copyEntry(const engine::NamePair& names, Durability durability) {
    const int dirFd = m_folderFd.get();
    // Opened so that a pipe cannot hang the open (openToRead): anything but a file or a link is
    // refused once it is open, by its type.
    const UniqueFd sourceFd = openToRead(dirFd, names.source);
    struct stat source;
    if (sourceFd.valid()) {
        // The type is checked on what was opened, not on what the name held a moment before.
        source = freshStatus(sourceFd.get(), "copy: the source");
        requireFileOrLink(source, "copy: the source");
        // No look-up of the target first: the pass has checked every name before it began, and
        // the copy takes its name by a call that refuses a taken one (kFileAlreadyExists).
        checkNameFitsFolder(dirFd, names.target, "copy: target name");
        copyRegular({.fd = sourceFd.get(), .status = source}, names, durability);
        return source;
    }
    // O_NOFOLLOW refuses a link at the last component with ELOOP.
    if (errno != ELOOP ||
        ::fstatat(dirFd, names.source.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(source.st_mode)) {
        throw errnoError(errno, "copy: opening the source");
    }
    checkNameFitsFolder(dirFd, names.target, "copy: target name");
    // A link holds no data to flush; it waits for nothing, so the copies before it go first.
    publishBatch();
    copySymlink(dirFd, names, source);
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, names.target);
    }
    return source;
}

void PosixPassSession::copyRegular(const SourceFile& source, const engine::NamePair& names,
                                   Durability durability) {
    const int dirFd = m_folderFd.get();
    FolderCapabilities& capabilities = m_device.capabilitiesFor(source.status.st_dev);
    // Until one copy has been named here, the way of naming may still change, which means making
    // the copy again: that one is named on its own. A copy written straight into its name has
    // nothing to wait for, and is flushed at once so that only the copy being made can be short.
    const bool intoItsName = !capabilities.noReplaceRename && !capabilities.hardLinks;
    const bool waits = durability == Durability::kBatched && m_device.namingWorks() && !intoItsName;
    for (;;) {
        auto pending =
            std::make_unique<PendingFile>(dirFd, names.target, capabilities, m_hiddenNames);
        capabilities.copyMethod = copyData(
            source, pending->fd(), capabilities.copyMethod,
            withWriteBehind(pending->fd(), source.status.st_size, kLongFlush, copyProgress()));
        copyFileAttributes(source, pending->fd());
        if (!waits) {
            const int fd = pending->fd();
            flushFiles({&fd, 1});
        }
        if (m_observer != nullptr) {
            m_observer->dataCopied(names.source);
        }
        if (!unchangedSince(source.status, freshStatus(source.fd, "copy: the source"))) {
            throwChanged("copy: the source changed while it was copied");
        }
        if (waits) {
            m_batch.add(std::move(pending), source.status.st_size);
            if (m_batch.full()) {
                publishBatch();
            }
            return;
        }
        if (pending->publish(capabilities) == PendingFile::Outcome::kPublished) {
            if (m_observer != nullptr) {
                m_observer->copyNamed(names.target);
            }
            break;
        }
    }
    m_device.namingWorked();
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, names.target);
    }
}

void PosixPassSession::deleteCopied(const std::string& name, const struct stat& copied) {
    const int dirFd = m_folderFd.get();
    struct stat now;
    if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
    // Linux cannot remove a file by its descriptor, only a name; this leaves the moment between
    // the check and the unlink, a system call's length instead of a copy's.
    if (!unchangedSince(copied, now)) {
        throwChanged("delete: the old name no longer holds the file that was copied");
    }
    deleteEntry(name, now);
}

void PosixPassSession::deleteEntry(const std::string& name) {
    const int dirFd = m_folderFd.get();
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
    deleteEntry(name, st);
}

void PosixPassSession::deleteEntry(const std::string& name, const struct stat& st) {
    const int dirFd = m_folderFd.get();
    if (S_ISDIR(st.st_mode)) {
        throw errnoError(EISDIR, "delete");
    }
    if (isReadOnly(st)) {
        throw engine::PlatformError(engine::kPathFileAccessError, "delete: the file is read-only");
    }
    if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
        throw errnoError(errno, "delete");
    }
}

}  // namespace platform
