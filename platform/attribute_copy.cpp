// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/attribute_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_error.h"
#include "platform/extended_attribute_copy.h"

namespace platform {

namespace {

// EINVAL is an owner this user namespace cannot name, which is the same lack of privilege.
bool isNotAllowed(int e) {
    return e == EPERM || e == EINVAL;
}

// Setting an owner is a privilege; not having it is not a failure of the copy, but then the
// copy must not carry set-ID bits that would now speak for someone else. Returns those bits.
template <typename Chown>
mode_t keepOwner(const struct stat& from, Chown chown) {
    mode_t dropped = 0;
    if (chown(from.st_uid, from.st_gid) == 0) {
        return dropped;
    }
    if (!isNotAllowed(errno)) {
        throw errnoError(errno, "copy: setting the owner");
    }
    dropped |= S_ISUID;
    if (chown(static_cast<uid_t>(-1), from.st_gid) != 0) {
        if (!isNotAllowed(errno)) {
            throw errnoError(errno, "copy: setting the group");
        }
        dropped |= S_ISGID;
    }
    return dropped;
}

}  // namespace

void copyFileAttributes(int to, int fromFd, const struct stat& from) {
    const mode_t dropped =
        keepOwner(from, [to](uid_t uid, gid_t gid) { return ::fchown(to, uid, gid); });
    copyExtendedAttributes(fromFd, to);
    const mode_t mode = from.st_mode & 07777 & ~dropped;
    if (::fchmod(to, mode) != 0) {
        throw errnoError(errno, "copy: setting the permissions");
    }
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    if (::futimens(to, times) != 0) {
        throw errnoError(errno, "copy: setting the times");
    }
}

void copyLinkAttributes(int dirFd, const std::string& name, const struct stat& from) {
    keepOwner(from, [dirFd, &name](uid_t uid, gid_t gid) {
        return ::fchownat(dirFd, name.c_str(), uid, gid, AT_SYMLINK_NOFOLLOW);
    });
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    if (::utimensat(dirFd, name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "copy: setting the link's times");
    }
}

}  // namespace platform
