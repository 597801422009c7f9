// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <exception>
#include <memory>
#include <utility>

#include "platform/attribute_copy.h"
#include "platform/data_copy.h"
#include "platform/disk_flush.h"
#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/fresh_status.h"
#include "platform/no_replace_move.h"
#include "platform/pending_file.h"
#include "platform/symlink_copy.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// O_PATH needs no read permission on the folder, only the search permission that the names in
// it need anyway.
UniqueFd openFolder(const std::string& folder) {
    checkPath(folder, "open the folder");
    UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            throw engine::PlatformError(engine::kPathNotFound, "open the folder: " + folder);
        }
        throw errnoError(errno, "open the folder");
    }
    return fd;
}

// Opened for reading where the folder may be read, so that the pass's end can flush it without
// opening it again (a descriptor may be the last one the process is allowed).
UniqueFd openPassFolder(const std::string& folder) {
    checkPath(folder, "open the folder");
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() ? std::move(fd) : openFolder(folder);
}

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
// copy's open would find it.
bool isReadable(int dirFd, const std::string& name) {
    return ::faccessat(dirFd, name.c_str(), R_OK, AT_EACCESS) == 0;
}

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

// A flush of this much data takes long enough for the progress window to say so.
constexpr off_t kLongFlush = off_t{16} << 20;

// A copy this large sends its data on to the disk piece by piece as it is made (write-behind),
// so that the flush before it is named has little left to wait for.
std::function<void(off_t, off_t)> withWriteBehind(int fd, off_t size,
                                                  std::function<void(off_t, off_t)> report) {
    if (size < kLongFlush) {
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

PosixFileOperations::PosixFileOperations(const FolderCapabilities& allowed)
    : m_allowed(allowed), m_capabilities(allowed) {}

void PosixFileOperations::passStarting(const std::string& folder) {
    m_passFolderFd = openPassFolder(folder);
    m_passFolder = folder;
    m_passChanged = false;
    m_batch.fitDescriptorLimit();
}

void PosixFileOperations::makeDurable() {
    if (!m_passFolderFd.valid()) {
        return;
    }
    // The names the waiting copies got are flushed with the folder even when one of them failed.
    std::exception_ptr failure;
    try {
        publishBatch();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_passChanged) {
        try {
            flushFolder(m_passFolderFd.get());
            m_passChanged = false;
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PosixFileOperations::passEnded() noexcept {
    // Copies still waiting (the pass did not come to makeDurable) are named if they can be, their
    // data flushed first like any others'; a copy that cannot be is left out, its source whole.
    try {
        publishBatch();
    } catch (...) {
        m_batch.discard();
    }
    m_passChanged = false;
    m_passFolderFd.reset();
    m_passFolder.clear();
}

bool PosixFileOperations::isPassFolder(const std::string& folder) const noexcept {
    return m_passFolderFd.valid() && folder == m_passFolder;
}

void PosixFileOperations::beforeChange(const std::string& folder) {
    if (!isPassFolder(folder)) {
        return;
    }
    m_passChanged = true;
    publishBatch();
}

void PosixFileOperations::publishBatch() {
    if (m_batch.empty()) {
        return;
    }
    const bool saySo = m_progress != nullptr && m_batch.bytes() >= kLongFlush;
    if (saySo) {
        m_progress->setFlushing(true);
    }
    try {
        m_batch.publish(m_capabilities, m_observer);
    } catch (...) {
        if (saySo) {
            m_progress->setFlushing(false);
        }
        throw;
    }
    if (saySo) {
        m_progress->setFlushing(false);
    }
}

PosixFileOperations::FolderFd PosixFileOperations::openFolderFor(const std::string& folder) const {
    if (isPassFolder(folder)) {
        return {UniqueFd(), m_passFolderFd.get()};
    }
    UniqueFd opened = openFolder(folder);
    const int fd = opened.get();
    return {std::move(opened), fd};
}

std::function<void(off_t, off_t)> PosixFileOperations::copyProgress() const {
    if (m_progress == nullptr) {
        return nullptr;
    }
    return [progress = m_progress](off_t done, off_t size) { progress->copied(done, size); };
}

FolderCapabilities& PosixFileOperations::capabilitiesFor(dev_t device) {
    if (!m_haveDevice || m_device != device) {
        m_haveDevice = true;
        m_device = device;
        m_capabilities = m_allowed;
        m_namingWorks = false;
    }
    return m_capabilities;
}

void PosixFileOperations::copyFile(const std::string& folder, engine::NamePair names) {
    checkFileName(names.source, "copy: source name");
    checkFileName(names.target, "copy: target name");
    const FolderFd dirFd = openFolderFor(folder);
    // Copies wait for each other; only other changes name the waiting ones first.
    m_passChanged = m_passChanged || isPassFolder(folder);
    copyEntry(dirFd.get(), names,
              isPassFolder(folder) ? Durability::kBatched : Durability::kFlushed);
}

void PosixFileOperations::deleteFile(const std::string& folder, const std::string& name) {
    checkFileName(name, "delete: name");
    const FolderFd dirFd = openFolderFor(folder);
    beforeChange(folder);
    deleteEntry(dirFd.get(), name);
}

void PosixFileOperations::copyThenDelete(const std::string& folder, engine::NamePair names) {
    const std::string& sourceName = names.source;
    checkFileName(sourceName, "move: source name");
    checkFileName(names.target, "move: target name");
    const FolderFd dirFd = openFolderFor(folder);
    beforeChange(folder);
    struct stat source;
    if (::fstatat(dirFd.get(), sourceName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "move: the source");
    }
    requireFileOrLink(source, "move: the source");
    FolderCapabilities& capabilities = capabilitiesFor(source.st_dev);
    // A rename would delete a read-only file that a delete refuses, would move a file that a
    // copy could not read, and would take the other hard links' file along instead of making
    // an independent copy.
    const bool renameIsTheSame =
        capabilities.noReplaceRename && !isReadOnly(source) &&
        (S_ISLNK(source.st_mode) || (source.st_nlink == 1 && isReadable(dirFd.get(), sourceName)));
    if (renameIsTheSame) {
        switch (renameNoReplace(dirFd.get(), names)) {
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
    const struct stat copied = copyEntry(dirFd.get(), names, Durability::kFlushed);
    if (m_observer != nullptr) {
        m_observer->copyMade(sourceName);
    }
    deleteCopied(dirFd.get(), sourceName, copied);
}

bool PosixFileOperations::nameExists(const std::string& folder, const std::string& name) {
    checkFileName(name, "look up: name");
    checkPath(folder, "look up: the folder");
    if (isPassFolder(folder)) {
        publishBatch();
    }
    struct stat existing;
    // A name every file system takes is looked up by its path alone, one call instead of
    // opening the folder: the pass asks this for nearly every file. If the folder itself is
    // missing that says "free", and the change that follows fails for want of the folder.
    // Where the pass keeps its folder open, a look-up there is cheaper still.
    const bool folderIsOpen = isPassFolder(folder);
    if (name.size() <= _POSIX_NAME_MAX && !folderIsOpen) {
        const std::string path = folder + "/" + name;
        if (::fstatat(AT_FDCWD, path.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            return true;
        }
        if (errno == ENOENT) {
            return false;
        }
    }
    const FolderFd dirFd = openFolderFor(folder);
    checkNameFitsFolder(dirFd.get(), name, "look up: name");
    if (::fstatat(dirFd.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        throw errnoError(errno, "look up: name");
    }
    return false;
}

struct stat PosixFileOperations::copyEntry(int dirFd, const engine::NamePair& names,
                                           Durability durability) {
    // O_NONBLOCK keeps a pipe from hanging the open; it is refused just after.
    const UniqueFd sourceFd(::openat(dirFd, names.source.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat source;
    if (sourceFd.valid()) {
        // The type is checked on what was opened, not on what the name held a moment before.
        source = freshStatus(sourceFd.get(), "copy: the source");
        requireFileOrLink(source, "copy: the source");
        // No look-up of the target first: the pass has checked every name before it began, and
        // the copy takes its name by a call that refuses a taken one (kFileAlreadyExists).
        checkNameFitsFolder(dirFd, names.target, "copy: target name");
        copyRegular({.fd = sourceFd.get(), .status = source}, dirFd, names, durability);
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

void PosixFileOperations::copyRegular(const SourceFile& source, int dirFd,
                                      const engine::NamePair& names, Durability durability) {
    FolderCapabilities& capabilities = capabilitiesFor(source.status.st_dev);
    // Until one copy has been named here, the way of naming may still change, which means making
    // the copy again: that one is named on its own. A copy written straight into its name has
    // nothing to wait for, and is flushed at once so that only the copy being made can be short.
    const bool intoItsName = !capabilities.noReplaceRename && !capabilities.hardLinks;
    const bool waits = durability == Durability::kBatched && m_namingWorks && !intoItsName;
    for (;;) {
        auto pending = std::make_unique<PendingFile>(dirFd, names.target, capabilities);
        capabilities.copyMethod =
            copyData(source, pending->fd(), capabilities.copyMethod,
                     withWriteBehind(pending->fd(), source.status.st_size, copyProgress()));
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
    m_namingWorks = true;
    m_allowed.linkByDescriptor = m_allowed.linkByDescriptor && capabilities.linkByDescriptor;
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, names.target);
    }
}

void PosixFileOperations::deleteCopied(int dirFd, const std::string& name,
                                       const struct stat& copied) {
    struct stat now;
    if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
    // Linux cannot remove a file by its descriptor, only a name; this leaves the moment between
    // the check and the unlink, a system call's length instead of a copy's.
    if (!unchangedSince(copied, now)) {
        throwChanged("delete: the old name no longer holds the file that was copied");
    }
    deleteEntry(dirFd, name, now);
}

void PosixFileOperations::deleteEntry(int dirFd, const std::string& name) {
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
    deleteEntry(dirFd, name, st);
}

void PosixFileOperations::deleteEntry(int dirFd, const std::string& name, const struct stat& st) {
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
