// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pass_folder_names.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// Where the kernel's linux_dirent64 records (which glibc does not declare) hold their length
// and their name: after the 64-bit inode and offset, a 16-bit length and the type byte.
constexpr std::size_t kRecordLengthAt = 16;
constexpr std::size_t kNameAt = 19;

// Big enough for a folder of some 30,000 photos' names in one call.
constexpr std::size_t kReadSize = 1 << 20;

}  // namespace

void PassFolderNames::read(int dirFd) {
    // The pass holds its folder by an O_PATH descriptor, which cannot be read; "." opened from
    // it is the same folder, whatever its path names now.
    const UniqueFd folder(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        // No read permission, or no descriptor to spare: the names are looked up one by one,
        // and a folder that has gone fails there.
        m_state = State::kUnusable;
        return;
    }
    errno = 0;
    m_nameMax = ::fpathconf(folder.get(), _PC_NAME_MAX);
    if (m_nameMax < 0 && errno != 0) {
        throw errnoError(errno, "read the folder's names");
    }
    std::vector<std::byte> buffer(kReadSize);
    std::size_t count = 0;
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folder.get(), buffer.data(), buffer.size());
        if (got < 0) {
            throw errnoError(errno, "read the folder's names");
        }
        if (got == 0) {
            break;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            unsigned short length = 0;
            std::memcpy(&length, buffer.data() + at + kRecordLengthAt, sizeof length);
            const char* name = reinterpret_cast<const char*>(buffer.data() + at + kNameAt);
            if (!isDotOrDotDot(name)) {
                m_bytes.append(name, std::strlen(name) + 1);
                ++count;
            }
            at += length;
        }
    }
    // One block of names, and a table of views into it made once it no longer grows.
    m_names.reserve(count);
    for (std::size_t at = 0; at < m_bytes.size();) {
        const std::string_view name(m_bytes.data() + at);
        m_names.insert(name);
        at += name.size() + 1;
    }
    m_state = State::kRead;
}

std::optional<bool> PassFolderNames::contains(int dirFd, const std::string& name) {
    if (m_state == State::kUnread) {
        read(dirFd);
    }
    if (m_state != State::kRead) {
        return std::nullopt;
    }
    if (m_nameMax >= 0 && name.size() > static_cast<std::size_t>(m_nameMax)) {
        throw engine::PlatformError(engine::kBadFileName,
                                    "look up: file name too long for this file system");
    }
    return m_names.contains(std::string_view(name));
}

void PassFolderNames::changed() noexcept {
    if (m_state == State::kRead) {
        m_state = State::kUnusable;
        forget();
    }
}

void PassFolderNames::reset() noexcept {
    m_state = State::kUnread;
    forget();
}

void PassFolderNames::forget() noexcept {
    m_names = {};
    m_bytes = {};
}

}  // namespace platform
