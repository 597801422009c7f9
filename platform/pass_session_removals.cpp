// SPDX-License-Identifier: GPL-3.0-or-later
// The identity look-up and the removal of the program's own copies, which the pass's record and
// its undo rest on: a copy made, a copy cut short under its new name, and the hidden copies a
// pass cut short left without a name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "platform/copy_ends.h"
#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/folder_stream.h"
#include "platform/fresh_status.h"
#include "platform/hidden_name.h"
#include "platform/identity_lookup.h"
#include "platform/posix_file_operations.h"
#include "platform/posix_pass_session.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

[[noreturn]] void throwNotAPartialCopy(const char* why) {
    throw engine::PlatformError(engine::kPathFileAccessError,
                                std::string("remove a partial copy: ") + why);
}

// Whether `now` is the file `expected` was, with the same size and modification time. Not its
// change time: a FUSE file system may give a name's cached one, and a fresh one to an open file;
// what the file holds is compared byte for byte anyway.
bool sameContentsSeen(const engine::FileIdentity& now, const engine::FileIdentity& expected) {
    return now.sameFileAs(expected) && now.size == expected.size &&
           now.modified == expected.modified;
}

// The status of the regular file open as `fd`, which must be the file `expected` was, unchanged,
// and, with `onlyLink`, have no other name.
void requireExactly(int fd, const engine::FileIdentity& expected, bool onlyLink,
                    const char* which) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        throw errnoError(errno, "remove a partial copy");
    }
    if (!S_ISREG(st.st_mode) || !sameContentsSeen(identityOf(st), expected) ||
        (onlyLink && st.st_nlink != 1)) {
        throwNotAPartialCopy(which);
    }
}

// As many bytes as there are from `offset` up to `size`, fewer only at the end of the file.
std::size_t readUpTo(int fd, char* into, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw errnoError(errno, "remove a partial copy: reading");
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Whether every byte of the file open as `partial` is the byte of `original` at the same place,
// read to the end of `partial`'s data, not to the size seen at the start.
bool holdsOnlyBytesOf(int partial, int original) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<char> ours(kBlock);
    std::vector<char> theirs(kBlock);
    for (off_t at = 0;; at += static_cast<off_t>(kBlock)) {
        const std::size_t n = readUpTo(partial, ours.data(), kBlock, at);
        if (n == 0) {
            return true;
        }
        if (readUpTo(original, theirs.data(), n, at) != n ||
            std::memcmp(ours.data(), theirs.data(), n) != 0) {
            return false;
        }
        if (n < kBlock) {
            return true;
        }
    }
}

}  // namespace

void PosixPassSession::removeCopy(const std::string& folder, const std::string& name,
                                  const engine::FileIdentity& made) {
    if (!isOwnFolder(folder)) {
        m_plain.removeCopy(folder, name, made);
        return;
    }
    checkFileName(name, "remove a copy: name");
    beforeChange();
    const int dirFd = m_folderFd.get();
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "remove a copy");
    }
    // As in deleteCopied, only a system call's length lies between the check and the unlink.
    if (S_ISDIR(st.st_mode) || identityOf(st) != made) {
        throw engine::PlatformError(engine::kPathFileAccessError,
                                    "remove a copy: the name no longer holds the copy made");
    }
    if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
        throw errnoError(errno, "remove a copy");
    }
}

void PosixPassSession::removePartialCopy(const std::string& folder, engine::NamePair names,
                                         const engine::FileIdentity& partial,
                                         const engine::FileIdentity& original) {
    if (!isOwnFolder(folder)) {
        m_plain.removePartialCopy(folder, names, partial, original);
        return;
    }
    checkFileName(names.source, "remove a partial copy: source name");
    checkFileName(names.target, "remove a partial copy: name");
    beforeChange();
    const int dirFd = m_folderFd.get();
    {
        const UniqueFd copy = openToRead(dirFd, names.target);
        if (!copy.valid()) {
            // ELOOP: a link, which is never a copy cut short.
            throw errno == ELOOP ? engine::PlatformError(engine::kPathFileAccessError,
                                                         "remove a partial copy: a link")
                                 : errnoError(errno, "remove a partial copy");
        }
        const UniqueFd source = openToRead(dirFd, names.source);
        if (!source.valid()) {
            throwNotAPartialCopy("the original is not there");
        }
        // A whole copy's other name (one a crash left before its hidden name went) keeps what
        // the original holds anyway; a short one's may be someone's.
        requireExactly(copy.get(), partial, partial.size < original.size,
                       "the name no longer holds the copy found");
        requireExactly(source.get(), original, false, "the original has changed");
        if (partial.size > original.size || !holdsOnlyBytesOf(copy.get(), source.get())) {
            throwNotAPartialCopy("the file holds bytes the original does not");
        }
        // Closed before the name goes, as every file is: a FUSE file system would keep a file
        // removed while open under a hidden name of its own.
    }
    // As in removeCopy, only a system call's length lies between these checks and the unlink.
    struct stat now;
    struct stat source;
    if (!statusOf(dirFd, names.target, now, "remove a partial copy") ||
        !sameContentsSeen(identityOf(now), partial) ||
        !statusOf(dirFd, names.source, source, "remove a partial copy") ||
        !sameContentsSeen(identityOf(source), original)) {
        throwNotAPartialCopy("the files changed while they were compared");
    }
    if (::unlinkat(dirFd, names.target.c_str(), 0) != 0) {
        throw errnoError(errno, "remove a partial copy");
    }
}

int PosixPassSession::removeHiddenLeftovers(const std::string& folder, const std::string& prefix) {
    if (!isOwnFolder(folder)) {
        return m_plain.removeHiddenLeftovers(folder, prefix);
    }
    if (!HiddenNames::isPrefix(prefix)) {
        return 0;  // not a prefix of this program's: no name can be one of its copies
    }
    const int dirFd = m_folderFd.get();
    std::vector<std::string> names;
    {
        FolderStream stream(dirFd, "remove hidden copies: reading the folder");
        while (const dirent* entry = stream.next()) {
            if (HiddenNames::isNameWith(prefix, entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
    }
    if (names.empty()) {
        return 0;
    }
    beforeChange();
    int removed = 0;
    std::exception_ptr failure;
    for (const std::string& name : names) {
        try {
            struct stat st;
            if (!statusOf(dirFd, name, st, "remove hidden copies") || !S_ISREG(st.st_mode)) {
                continue;  // gone meanwhile, or not a file: never one of the copies
            }
            if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
                if (errno == ENOENT) {
                    continue;
                }
                throw errnoError(errno, "remove hidden copies");
            }
            ++removed;
        } catch (const engine::PlatformError&) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return removed;
}

}  // namespace platform
