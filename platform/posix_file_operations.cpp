// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <type_traits>

#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/folder_descriptor.h"
#include "platform/posix_pass_session.h"

namespace platform {

// Turns single calls on a folder into complete runs: asRunOfItsOwn opens a PosixPassSession there,
// lets it do the work and commits it before returning. beginPass hands the session to the caller
// instead, who has to commit it. nameExists goes without a session and asks the file system
// directly. Sessions hold a reference to this object, so it must outlive them. The effective user
// is read once, at construction, so a later change of it goes unnoticed.
PosixFileOperations::PosixFileOperations(const FolderCapabilities& allowed)
    : m_device(allowed), m_user(::geteuid()) {}

PosixFileOperations::~PosixFileOperations() = default;

std::unique_ptr<engine::PassSession> PosixFileOperations::beginPass(
    const std::string& folder, const std::vector<std::string>& names,
    engine::PassProgress* progress) {
    // The session's destructor discards copies still waiting for their names, so a caller that
    // drops it without commit() loses them.
    return std::make_unique<PosixPassSession>(*this, folder, names, progress);
}

// The return type is deduced, so this definition has to stand above its callers. If `change`
// throws, commit() is skipped and the exception passes through the session's destructor.
template <typename Change>
auto PosixFileOperations::asRunOfItsOwn(const std::string& folder, Change change) {
    // With no names the session starts no look-ahead, and with null progress it reports nothing.
    PosixPassSession session(*this, folder, {}, nullptr);
    if constexpr (std::is_void_v<decltype(change(session))>) {
        change(session);
        session.commit();
    } else {
        // Held until the commit is through: should commit() throw, the caller gets the exception
        // and no result.
        auto result = change(session);
        session.commit();
        return result;
    }
}

void PosixFileOperations::copyFile(const std::string& folder, engine::NamePair names) {
    asRunOfItsOwn(folder, [&](PosixPassSession& run) { run.copyFile(folder, names); });
}

void PosixFileOperations::deleteFile(const std::string& folder, const std::string& name) {
    asRunOfItsOwn(folder, [&](PosixPassSession& run) { run.deleteFile(folder, name); });
}

void PosixFileOperations::copyThenDelete(const std::string& folder, engine::NamePair names) {
    asRunOfItsOwn(folder, [&](PosixPassSession& run) { run.copyThenDelete(folder, names); });
}

void PosixFileOperations::changeCase(const std::string& folder, engine::NamePair names) {
    asRunOfItsOwn(folder, [&](PosixPassSession& run) { run.changeCase(folder, names); });
}

void PosixFileOperations::removeCopy(const std::string& folder, const std::string& name,
                                     const engine::FileIdentity& made) {
    asRunOfItsOwn(folder, [&](PosixPassSession& run) { run.removeCopy(folder, name, made); });
}

void PosixFileOperations::removePartialCopy(const std::string& folder, engine::NamePair names,
                                            const engine::FileIdentity& partial,
                                            const engine::FileIdentity& original) {
    // Capturing by reference holds because the change runs before this call returns.
    asRunOfItsOwn(folder, [&](PosixPassSession& run) {
        run.removePartialCopy(folder, names, partial, original);
    });
}

int PosixFileOperations::removeHiddenLeftovers(const std::string& folder,
                                               const std::string& prefix) {
    return asRunOfItsOwn(
        folder, [&](PosixPassSession& run) { return run.removeHiddenLeftovers(folder, prefix); });
}

bool PosixFileOperations::nameExists(const std::string& folder, const std::string& name) {
    checkFileName(name, "look up: name");
    checkPath(folder, "look up: the folder");
    // _POSIX_NAME_MAX is 14 bytes: "IMG_0001.JPG" (12) takes the short way, "holiday-photo.jpeg"
    // (18) opens the folder.
    struct stat existing;
    // A name every file system takes is looked up by its path alone, one call instead of
    // opening the folder. If the folder itself is missing that says "free", and the change that
    // follows fails for want of the folder.
    if (name.size() <= _POSIX_NAME_MAX) {
        const std::string path = folder + "/" + name;
        // Links are not followed, so a dangling symlink still counts as a name taken.
        if (::fstatat(AT_FDCWD, path.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            return true;
        }
        if (errno == ENOENT) {
            return false;
        }
    }
    // Also reached by a short name whose look-up failed with something other than ENOENT, such as
    // EACCES; it is asked again here, and a lasting error throws instead of passing for "free".
    const UniqueFd dirFd = openFolder(folder);
    checkNameFitsFolder(dirFd.get(), name, "look up: name");
    if (::fstatat(dirFd.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        throw errnoError(errno, "look up: name");
    }
    return false;
}

std::optional<engine::FileIdentity> PosixFileOperations::identify(const std::string& folder,
                                                                  const std::string& name) {
    // A look-up marks no change, so its commit has no folder to flush.
    return asRunOfItsOwn(folder, [&](PosixPassSession& run) { return run.identify(folder, name); });
}

std::vector<std::optional<engine::FileIdentity>> PosixFileOperations::identifyEach(
    const std::string& folder, const std::vector<std::string>& names) {
    return asRunOfItsOwn(folder,
                         [&](PosixPassSession& run) { return run.identifyEach(folder, names); });
}

engine::LetterCase PosixFileOperations::letterCaseIn(const std::string& folder,
                                                     const std::string& sample) {
    // The session's own note of the letter case ends with it; only the returned answer remains.
    return asRunOfItsOwn(folder,
                         [&](PosixPassSession& run) { return run.letterCaseIn(folder, sample); });
}

}  // namespace platform
