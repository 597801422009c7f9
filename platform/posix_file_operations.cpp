// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/attribute_copy.h"
#include "platform/data_copy.h"
#include "platform/errno_error.h"
#include "platform/file_name.h"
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

void requireAbsent(int dirFd, const std::string& name) {
    checkNameFitsFolder(dirFd, name, "copy: target name");
    struct stat existing;
    if (::fstatat(dirFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        throw errnoError(EEXIST, "copy: the target exists");
    }
    if (errno != ENOENT) {
        throw errnoError(errno, "copy: checking the target");
    }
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

// Until the folder is on the disk the new name might not survive a power cut, so a copy whose
// folder cannot be flushed has not been made.
void syncFolderWithNewName(int dirFd, const std::string& name) {
    UniqueFd folder(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() || ::fsync(folder.get()) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, name.c_str(), 0);
        throw errnoError(error, "copy: flushing the folder");
    }
}

}  // namespace

PosixFileOperations::PosixFileOperations(const FolderCapabilities& allowed)
    : m_allowed(allowed), m_user(::geteuid()), m_capabilities(allowed) {}

FolderCapabilities& PosixFileOperations::capabilitiesFor(dev_t device) {
    if (!m_haveDevice || m_device != device) {
        m_haveDevice = true;
        m_device = device;
        m_capabilities = m_allowed;
    }
    return m_capabilities;
}

void PosixFileOperations::copyFile(const std::string& folder, const std::string& sourceName,
                                   const std::string& targetName) {
    checkFileName(sourceName, "copy: source name");
    checkFileName(targetName, "copy: target name");
    const UniqueFd dirFd = openFolder(folder);
    copyEntry(dirFd.get(), sourceName, targetName, Durability::kLeftToTheSystem);
}

void PosixFileOperations::deleteFile(const std::string& folder, const std::string& name) {
    checkFileName(name, "delete: name");
    const UniqueFd dirFd = openFolder(folder);
    deleteEntry(dirFd.get(), name);
}

void PosixFileOperations::copyThenDelete(const std::string& folder, const std::string& sourceName,
                                         const std::string& targetName) {
    checkFileName(sourceName, "move: source name");
    checkFileName(targetName, "move: target name");
    const UniqueFd dirFd = openFolder(folder);
    struct stat source;
    if (::fstatat(dirFd.get(), sourceName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "move: the source");
    }
    requireFileOrLink(source, "move: the source");
    FolderCapabilities& capabilities = capabilitiesFor(source.st_dev);
    // A rename would delete a read-only file that a delete refuses, would move a file of the
    // user's own that a copy could not read, and would take the other hard links' file along
    // instead of making an independent copy.
    const bool unreadable =
        m_user != 0 && source.st_uid == m_user && (source.st_mode & S_IRUSR) == 0;
    const bool renameIsTheSame = capabilities.noReplaceRename && !isReadOnly(source) &&
                                 !unreadable && (S_ISLNK(source.st_mode) || source.st_nlink == 1);
    if (renameIsTheSame) {
        switch (renameNoReplace(dirFd.get(), sourceName, targetName)) {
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
    // The old file goes only once its copy cannot be lost to a power cut.
    copyEntry(dirFd.get(), sourceName, targetName, Durability::kFlushed);
    deleteEntry(dirFd.get(), sourceName);
}

void PosixFileOperations::copyEntry(int dirFd, const std::string& sourceName,
                                    const std::string& targetName, Durability durability) {
    // O_NONBLOCK keeps a pipe from hanging the open; it is refused just after.
    const UniqueFd sourceFd(::openat(dirFd, sourceName.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat source;
    if (sourceFd.valid()) {
        if (::fstat(sourceFd.get(), &source) != 0) {
            throw errnoError(errno, "copy: the source");
        }
        requireFileOrLink(source, "copy: the source");
        requireAbsent(dirFd, targetName);
        copyRegular(dirFd, sourceFd.get(), source, targetName, durability);
        return;
    }
    // O_NOFOLLOW refuses a link at the last component with ELOOP.
    if (errno != ELOOP || ::fstatat(dirFd, sourceName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(source.st_mode)) {
        throw errnoError(errno, "copy: opening the source");
    }
    requireAbsent(dirFd, targetName);
    copySymlink(dirFd, sourceName, source, targetName);
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, targetName);
    }
}

void PosixFileOperations::copyRegular(int dirFd, int sourceFd, const struct stat& source,
                                      const std::string& targetName, Durability durability) {
    FolderCapabilities& capabilities = capabilitiesFor(source.st_dev);
    for (;;) {
        PendingFile pending(dirFd, capabilities);
        capabilities.copyMethod = copyData(sourceFd, pending.fd(), source, capabilities.copyMethod);
        copyFileAttributes(pending.fd(), sourceFd, source);
        if (durability == Durability::kFlushed && ::fsync(pending.fd()) != 0) {
            throw errnoError(errno, "copy: flushing the copy");
        }
        if (pending.publish(targetName, capabilities)) {
            break;
        }
        m_allowed.unnamedTemporary = false;  // this process cannot link them anywhere
    }
    m_allowed.linkByDescriptor = m_allowed.linkByDescriptor && capabilities.linkByDescriptor;
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, targetName);
    }
}

void PosixFileOperations::deleteEntry(int dirFd, const std::string& name) {
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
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
