// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/errno_error.h"
#include "platform/no_replace_move.h"

namespace platform {

namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr int kNameAttempts = 100;
constexpr int kUnnamedFlags = O_TMPFILE | O_WRONLY | O_CLOEXEC;

// Whether the folder open as `dirFd` takes a new file under a plain name of the pass's own:
// where it does, a name it refused with EPERM or EINVAL is refused for what it is (a FAT
// driver that takes no name but ASCII), not for want of permission.
bool takesAPlainName(int dirFd, HiddenNames& hiddenNames) {
    const std::string probe = hiddenNames.next();
    const UniqueFd fd(::openat(dirFd, probe.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
    if (!fd.valid()) {
        return false;
    }
    ::unlinkat(dirFd, probe.c_str(), 0);
    return true;
}

// EISDIR is what a kernel without O_TMPFILE says; EOPNOTSUPP a file system without it.
bool lacksUnnamedFiles(int e) {
    return e == EOPNOTSUPP || e == EISDIR || e == EINVAL;
}

}  // namespace

PendingFile::PendingFile(int dirFd, std::string name, FolderCapabilities& capabilities,
                         HiddenNames& hiddenNames)
    : m_dirFd(dirFd), m_name(std::move(name)) {
    if (!capabilities.noReplaceRename && !capabilities.hardLinks) {
        m_fd.reset(::openat(dirFd, m_name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
        if (!m_fd.valid()) {
            const int error = errno;
            if ((error == EPERM || error == EINVAL) && takesAPlainName(dirFd, hiddenNames)) {
                throw engine::PlatformError(engine::kBadFileName,
                                            "copy: the file system does not take the name");
            }
            throw errnoError(error, "copy: creating the copy");
        }
        m_isTheName = true;
        return;
    }
    if (capabilities.unnamedTemporary) {
        m_fd.reset(::openat(dirFd, ".", kUnnamedFlags, kPrivateMode));
        if (m_fd.valid()) {
            return;
        }
        if (!lacksUnnamedFiles(errno)) {
            throw errnoError(errno, "copy: creating the copy");
        }
        capabilities.unnamedTemporary = false;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string hidden = hiddenNames.next();
        m_fd.reset(::openat(dirFd, hidden.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
        if (m_fd.valid()) {
            m_hiddenName = std::move(hidden);
            return;
        }
        if (errno != EEXIST) {
            throw errnoError(errno, "copy: creating the copy");
        }
    }
    throw errnoError(EEXIST, "copy: no free temporary name");
}

PendingFile::PendingFile(int dirFd, std::string name, UniqueFd unnamed) noexcept
    : m_dirFd(dirFd), m_name(std::move(name)), m_fd(std::move(unnamed)) {}

std::unique_ptr<PendingFile> PendingFile::unnamed(int dirFd, std::string name) {
    UniqueFd fd(::openat(dirFd, ".", kUnnamedFlags, kPrivateMode));
    if (!fd.valid()) {
        return nullptr;
    }
    return std::unique_ptr<PendingFile>(new PendingFile(dirFd, std::move(name), std::move(fd)));
}

// Every file is closed before its name is removed: a FUSE file system shows a file removed
// while open under a name of its own (.fuse_hidden…) until it is released, and that name, a
// partial copy, stays on the card should the daemon die or the card be pulled out meanwhile.
PendingFile::~PendingFile() {
    if (!m_hiddenName.empty()) {
        m_fd.reset();
        ::unlinkat(m_dirFd, m_hiddenName.c_str(), 0);
    }
    if (m_isTheName) {
        // Only the file this object made: should another program have put its own file under
        // the name meanwhile, that one stays.
        struct stat made;
        struct stat named;
        const bool ours = ::fstat(m_fd.get(), &made) == 0 &&
                          ::fstatat(m_dirFd, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          made.st_dev == named.st_dev && made.st_ino == named.st_ino;
        m_fd.reset();
        if (ours) {
            ::unlinkat(m_dirFd, m_name.c_str(), 0);
        }
    }
}

PendingFile::Outcome PendingFile::publish(FolderCapabilities& capabilities) {
    if (m_isTheName) {
        m_isTheName = false;
        return Outcome::kPublished;
    }
    if (m_hiddenName.empty()) {
        return linkUnnamed(capabilities);
    }
    // Named by a link, the temporary name is removed after it; closed first, as above.
    m_fd.reset();
    if (!moveTemporaryInPlace(m_dirFd, {.source = m_hiddenName, .target = m_name}, capabilities)) {
        return Outcome::kStartAgain;
    }
    m_hiddenName.clear();
    return Outcome::kPublished;
}

PendingFile::Outcome PendingFile::linkUnnamed(FolderCapabilities& capabilities) {
    const char* name = m_name.c_str();
    if (capabilities.linkByDescriptor) {
        if (::linkat(m_fd.get(), "", m_dirFd, name, AT_EMPTY_PATH) == 0) {
            return Outcome::kPublished;
        }
        // Without the privilege the kernel answers ENOENT, as if the file had no name to link.
        if (errno != ENOENT) {
            throw errnoError(errno, "copy: naming the copy");
        }
        capabilities.linkByDescriptor = false;
    }
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", m_fd.get());
    if (::linkat(AT_FDCWD, path, m_dirFd, name, AT_SYMLINK_FOLLOW) == 0) {
        return Outcome::kPublished;
    }
    const int error = errno;
    // A file system without hard links has no way to name an unnamed file either.
    if ((error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) || error == EPERM ||
        isNotKept(error)) {
        capabilities.unnamedTemporary = false;
        return Outcome::kStartAgain;
    }
    throw errnoError(error, "copy: naming the copy");
}

}  // namespace platform
