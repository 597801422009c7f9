// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/errno_error.h"

namespace platform {

// Both constructors open a descriptor of their own and pass it to open(), which makes it the
// stream that next() reads and the destructor closes. A constructor that throws leaves no object
// behind, so the other methods can count on m_dir being set.
FolderStream::FolderStream(const std::string& folder) : m_what("read folder " + folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw errnoError(errno, "open folder " + folder);
    }
    open(fd);
}

FolderStream::FolderStream(int folderFd, std::string what) : m_what(std::move(what)) {
    // A descriptor of its own: closedir closes it, and the caller's stays open.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw errnoError(errno, m_what);
    }
    open(fd);
}

void FolderStream::open(int fd) {
    m_dir = ::fdopendir(fd);
    if (m_dir == nullptr) {
        // Kept before close(), which may overwrite errno. The descriptor is closed here because no
        // destructor runs after a constructor throws.
        const int error = errno;
        ::close(fd);
        throw errnoError(error, m_what);
    }
}

FolderStream::~FolderStream() {
    ::closedir(m_dir);
}

const dirent* FolderStream::next() {
    // readdir returns nullptr both at the end and on failure; only errno, cleared beforehand,
    // tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(m_dir);
    if (entry == nullptr && errno != 0) {
        throw errnoError(errno, m_what);
    }
    return entry;
}

int FolderStream::fd() const {
    return ::dirfd(m_dir);
}

}  // namespace platform
