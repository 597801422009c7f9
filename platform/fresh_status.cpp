// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fresh_status.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>

#include "platform/errno_error.h"

namespace platform {

namespace {

struct timespec timeOf(const struct statx_timestamp& t) {
    return {static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)};
}

// Compares to the nanosecond, for the modification and change times in unchangedSince.
bool operator==(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// statx gives device numbers as major and minor halves; makedev joins them, so that unchangedSince
// can compare the result with a struct stat filled by fstatat.
struct stat statusFrom(const struct statx& x) {
    struct stat st = {};
    st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_ino = x.stx_ino;
    st.st_mode = x.stx_mode;
    st.st_nlink = x.stx_nlink;
    st.st_uid = x.stx_uid;
    st.st_gid = x.stx_gid;
    st.st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
    st.st_size = static_cast<off_t>(x.stx_size);
    st.st_blksize = static_cast<blksize_t>(x.stx_blksize);
    st.st_blocks = static_cast<blkcnt_t>(x.stx_blocks);
    st.st_atim = timeOf(x.stx_atime);
    st.st_mtim = timeOf(x.stx_mtime);
    st.st_ctim = timeOf(x.stx_ctime);
    return st;
}

}  // namespace

struct stat freshStatus(int fd, const char* what) {
    struct statx x;
    // The empty name with AT_EMPTY_PATH means `fd` itself, so a rename of the file meanwhile does
    // not matter.
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &x) != 0) {
        throw errnoError(errno, what);
    }
    return statusFrom(x);
}

std::optional<struct stat> freshStatusAt(int dirFd, const std::string& name) noexcept {
    struct statx x;
    // Without AT_EMPTY_PATH an empty `name` fails with ENOENT, and so gives nothing rather than
    // the folder's status.
    if (::statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS,
                &x) != 0) {
        return std::nullopt;
    }
    return statusFrom(x);
}

// The change time catches what the others miss: a rewrite of the same length with its modification
// time put back still moves it. So does a chmod or a new hard link, which therefore counts as a
// change too.
bool unchangedSince(const struct stat& before, const struct stat& now) {
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino &&
           now.st_size == before.st_size && now.st_mtim == before.st_mtim &&
           now.st_ctim == before.st_ctim;
}

bool statusOf(int dirFd, const std::string& name, struct stat& st, const char* what) {
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    // ENOENT alone means the name is free; `st` holds a status only after true.
    if (errno != ENOENT) {
        throw errnoError(errno, what);
    }
    return false;
}

}  // namespace platform
