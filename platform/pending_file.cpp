// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/errno_error.h"
#include "platform/hidden_name.h"
#include "platform/no_replace_move.h"

namespace platform {

namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr int kNameAttempts = 100;

// EISDIR is what a kernel without O_TMPFILE says; EOPNOTSUPP a file system without it.
bool lacksUnnamedFiles(int e) {
    return e == EOPNOTSUPP || e == EISDIR || e == EINVAL;
}

}  // namespace

PendingFile::PendingFile(int dirFd, FolderCapabilities& capabilities) : m_dirFd(dirFd) {
    if (capabilities.unnamedTemporary) {
        m_fd.reset(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateMode));
        if (m_fd.valid()) {
            return;
        }
        if (!lacksUnnamedFiles(errno)) {
            throw errnoError(errno, "copy: creating the copy");
        }
        capabilities.unnamedTemporary = false;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = hiddenTemporaryName();
        m_fd.reset(::openat(dirFd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
        if (m_fd.valid()) {
            m_hiddenName = std::move(name);
            return;
        }
        if (errno != EEXIST) {
            throw errnoError(errno, "copy: creating the copy");
        }
    }
    throw errnoError(EEXIST, "copy: no free temporary name");
}

PendingFile::~PendingFile() {
    if (!m_hiddenName.empty()) {
        ::unlinkat(m_dirFd, m_hiddenName.c_str(), 0);
    }
}

bool PendingFile::publish(const std::string& name, FolderCapabilities& capabilities) {
    if (m_hiddenName.empty()) {
        return linkUnnamed(name, capabilities);
    }
    moveTemporaryInPlace(m_dirFd, m_hiddenName, name, capabilities.noReplaceRename);
    m_hiddenName.clear();
    return true;
}

bool PendingFile::linkUnnamed(const std::string& name, FolderCapabilities& capabilities) {
    if (capabilities.linkByDescriptor) {
        if (::linkat(m_fd.get(), "", m_dirFd, name.c_str(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        // Without the privilege the kernel answers ENOENT, as if the file had no name to link.
        if (errno != ENOENT) {
            throw errnoError(errno, "copy: naming the copy");
        }
        capabilities.linkByDescriptor = false;
    }
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", m_fd.get());
    if (::linkat(AT_FDCWD, path, m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    const int error = errno;
    if (error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        capabilities.unnamedTemporary = false;
        return false;
    }
    throw errnoError(error, "copy: naming the copy");
}

}  // namespace platform
