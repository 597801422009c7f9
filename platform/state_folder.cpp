// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/state_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/errno_error.h"

namespace platform {

namespace {

using engine::RecordTrouble;

// Splits at slashes and drops empty parts, so doubled and trailing slashes don't matter: "/a//b/"
// gives "a" and "b", while "/" and "" give nothing. The parts are plain names to be opened one
// after another, each relative to the folder before it.
std::vector<std::string> partsOf(const std::string& path) {
    std::vector<std::string> parts;
    for (std::size_t begin = 0; begin < path.size();) {
        const std::size_t slash = path.find('/', begin);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > begin) {
            parts.push_back(path.substr(begin, end - begin));
        }
        // When no slash is left, end is the path's size, so begin passes it and the loop ends.
        begin = end + 1;
    }
    return parts;
}

// Sorts an errno by what the user could do about it: make room, or get write access. Links and
// wrong owners are not seen here; openStateFolder finds those itself and throws through refused().
RecordTrouble troubleOf(int errnoValue) {
    switch (errnoValue) {
        case ENOSPC:
        case EDQUOT:
            return RecordTrouble::kNoRoom;
        case EROFS:
        case EACCES:
        case EPERM:
            return RecordTrouble::kNotWritable;
        default:
            return RecordTrouble::kOther;
    }
}

// For troubles found by looking at the folder rather than from a failed call, so there is no errno
// and the error number is chosen from the trouble.
engine::RecordNotKept refused(RecordTrouble trouble, const std::string& why,
                              const std::string& folder) {
    static constexpr struct {
        RecordTrouble trouble;
        int number;
    } kNumbers[] = {
        {RecordTrouble::kLink, engine::kPathFileAccessError},
        {RecordTrouble::kNotAFolder, engine::kPathNotFound},
        {RecordTrouble::kOthersFolder, engine::kPermissionDenied},
        {RecordTrouble::kOpenToOthers, engine::kPermissionDenied},
    };
    // Stands for a trouble the table doesn't list.
    int number = engine::kPathFileAccessError;
    for (const auto& entry : kNumbers) {
        number = entry.trouble == trouble ? entry.number : number;
    }
    return engine::RecordNotKept(engine::PlatformError(number, why + ": " + folder), folder,
                                 trouble);
}

// Why `name` in `at` could not be opened as a folder: a link or something else in its place are
// troubles of their own, told apart by what stands there now.
engine::RecordNotKept openFailure(int error, int at, const std::string& name,
                                  const std::string& folder) {
    // An open with O_DIRECTORY and O_NOFOLLOW can fail with ENOTDIR for a link as well as for a
    // file, so the errno alone can't tell them apart. If the entry is gone by now, the plain errno
    // is reported below.
    struct stat st;
    if ((error == ELOOP || error == ENOTDIR) &&
        ::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return S_ISLNK(st.st_mode)
                   ? refused(RecordTrouble::kLink, "a link stands in the way to the state folder",
                             folder)
                   : refused(RecordTrouble::kNotAFolder,
                             "something other than a folder stands in the way to the state folder",
                             folder);
    }
    return recordNotKept(error, "open the state folder", folder);
}

}  // namespace

engine::RecordNotKept recordNotKept(int errnoValue, const std::string& what,
                                    const std::string& folder) {
    return engine::RecordNotKept(errnoError(errnoValue, what), folder, troubleOf(errnoValue));
}

UniqueFd openStateFolder(const std::string& path, MakeMissing make) {
    const std::vector<std::string> parts = partsOf(path);
    // The walk starts at the root, so a relative path would silently be taken from there. The root
    // itself has no parts and is refused too.
    if (path.empty() || path[0] != '/' || parts.empty()) {
        throw refused(RecordTrouble::kNotAFolder, "the state folder is no absolute path", path);
    }
    UniqueFd at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.valid()) {
        throw recordNotKept(errno, "open the root folder", path);
    }
    const uid_t user = ::geteuid();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        const bool last = i + 1 == parts.size();
        // Opened only to be looked at (O_PATH) until it passes: a folder refused is not even
        // opened for reading.
        const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC | (last ? O_NOFOLLOW : 0);
        UniqueFd next(::openat(at.get(), name.c_str(), flags));
        bool made = false;
        if (!next.valid() && errno == ENOENT) {
            if (make == MakeMissing::kNo) {
                return {};
            }
            // Asked of the descriptor, so the folder whose owner is checked is the very one
            // mkdirat then works in.
            struct stat parent;
            if (::fstat(at.get(), &parent) != 0) {
                throw recordNotKept(errno, "look at the state folder's parent", path);
            }
            if (parent.st_uid != user) {
                throw refused(RecordTrouble::kOthersFolder,
                              "the state folder would be made in another user's folder", path);
            }
            // EEXIST means that something took the name since the open, or that it is a dangling
            // link, which the first open followed to nothing. Either way the open below, which
            // follows no link, and the owner and mode checks decide.
            if (::mkdirat(at.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                throw recordNotKept(errno, "make the state folder", path);
            }
            made = true;
            next = UniqueFd(::openat(at.get(), name.c_str(), flags | O_NOFOLLOW));
        }
        if (!next.valid()) {
            throw openFailure(errno, at.get(), name, path);
        }
        // Folders already there on the way are not checked: for /home/u/state, a /home owned by
        // root passes, and only "state" must be the user's own, along with each folder made here.
        if (last || made) {
            struct stat st;
            if (::fstat(next.get(), &st) != 0) {
                throw recordNotKept(errno, "look at the state folder", path);
            }
            if (st.st_uid != user) {
                throw refused(RecordTrouble::kOthersFolder,
                              "the state folder belongs to another user", path);
            }
            if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
                throw refused(RecordTrouble::kOpenToOthers,
                              "group or others may write the state folder", path);
            }
        }
        // From here the next name is looked up in the folder just opened, so renaming a folder
        // already passed can't lead the walk elsewhere.
        at = std::move(next);
    }
    // An O_PATH descriptor can't be listed or flushed, which callers need. Opening "." relative to
    // it gives a readable one for the same folder that passed the checks, without looking up its
    // name again.
    UniqueFd folder(::openat(at.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        throw recordNotKept(errno, "open the state folder", path);
    }
    return folder;
}

}  // namespace platform
