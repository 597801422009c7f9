// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk_flush.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_error.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// The file systems whose flush goes to a server of their own, which a sync of the file system
// may not reach (a FUSE server without FUSE_SYNCFS, an NFS or SMB share).
bool flushesEachFile(int fd) {
    constexpr long kFuse = 0x65735546;
    constexpr long kSmb2 = static_cast<long>(0xFE534D42U);
    constexpr long kCifs = static_cast<long>(0xFF534D42U);
    constexpr long kCeph = 0x00C36400;
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) {
        return true;
    }
    const long type = static_cast<long>(fs.f_type);
    return type == kFuse || type == NFS_SUPER_MAGIC || type == kSmb2 || type == kCifs ||
           type == kCeph || type == V9FS_MAGIC || type == static_cast<long>(SMB_SUPER_MAGIC);
}

// Errors of a folder's own flush that a sync of the whole file system gets past.
bool flushableOnlyWhole(int error) {
    return error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

}  // namespace

void flushFiles(std::span<const int> fds) {
    if (fds.empty()) {
        return;
    }
    // One file's own flush is no dearer than the file system's, and touches no other program's.
    if (fds.size() > 1 && !flushesEachFile(fds.front())) {
        if (::syncfs(fds.front()) != 0) {
            throw errnoError(errno, "copy: flushing the copies");
        }
        return;
    }
    for (const int fd : fds) {
        if (::fsync(fd) != 0) {
            throw errnoError(errno, "copy: flushing the copy");
        }
    }
}

void flushFolder(int dirFd) {
    int error = ::fsync(dirFd) == 0 ? 0 : errno;
    // An O_PATH descriptor cannot be flushed; the folder is opened for reading to be.
    if (error == EBADF) {
        const UniqueFd folder(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        error = !folder.valid() ? errno : ::fsync(folder.get()) == 0 ? 0 : errno;
    }
    if (error == 0) {
        return;
    }
    if (error != EACCES && !flushableOnlyWhole(error)) {
        throw errnoError(error, "flushing the folder");
    }
    // A folder that cannot be read, or whose file system flushes no folder on its own: the whole
    // file system is synced, through a file of its own that leaves nothing behind.
    const UniqueFd file(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!file.valid() || ::syncfs(file.get()) != 0) {
        throw errnoError(errno, "flushing the file system");
    }
}

}  // namespace platform
