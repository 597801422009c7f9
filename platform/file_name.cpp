// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_name.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/errno_error.h"

namespace platform {

namespace {

// Checks names and paths before they reach system calls, and throws kBadFileName with `what` as
// the start of the message. Checks that need only the string are kept apart from the one that asks
// the folder's file system for its limit. A name that is too long also carries its size and the
// limit in the failure's cause.
[[noreturn]] void throwBadName(const char* what, const char* why, engine::FailureCause cause = {}) {
    throw engine::PlatformError(engine::kBadFileName, std::string(what) + ": " + why,
                                std::move(cause));
}

[[noreturn]] void throwTooLong(const char* what, const char* why, std::size_t bytes,
                               std::size_t limit) {
    engine::FailureCause cause;
    cause.obstacle = engine::Obstacle::kNameTooLong;
    cause.nameBytes = bytes;
    cause.maxNameBytes = limit;
    throwBadName(what, why, std::move(cause));
}

}  // namespace

// Each byte is read only after the one before it proved not to be the end, so even an empty name
// is read within bounds.
bool isDotOrDotDot(const char* name) noexcept {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void checkFileName(const std::string& name, const char* what) {
    if (name.empty()) {
        throwBadName(what, "empty file name");
    }
    if (name == "." || name == "..") {
        throwBadName(what, "the name of a folder entry that is not a file");
    }
    // The length 2 is spelled out because a view made from the bare literal would end at the NUL
    // and search for '/' alone.
    if (name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        throwBadName(what, "file name holds '/' or a NUL byte");
    }
    // Counts bytes, not characters: 128 two-byte letters make 256 and fail against 255.
    if (name.size() > NAME_MAX) {
        throwTooLong(what, "file name too long", name.size(), NAME_MAX);
    }
}

void checkNameFitsFolder(int dirFd, const std::string& name, const char* what) {
    if (name.size() <= _POSIX_NAME_MAX) {
        return;
    }
    // A result of -1 means either no limit or a failure, and only errno tells them apart, so an
    // older value must not linger.
    errno = 0;
    const long limit = ::fpathconf(dirFd, _PC_NAME_MAX);
    if (limit < 0) {
        if (errno != 0) {
            throw errnoError(errno, what);
        }
        return;  // the file system sets no limit
    }
    if (name.size() > static_cast<unsigned long>(limit)) {
        throwTooLong(what, "file name too long for this file system", name.size(),
                     static_cast<std::size_t>(limit));
    }
}

void checkPath(const std::string& path, const char* what) {
    if (path.find('\0') != std::string::npos) {
        throwBadName(what, "path holds a NUL byte");
    }
}

}  // namespace platform
