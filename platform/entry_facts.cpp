// SPDX-License-Identifier: GPL-3.0-or-later
// What a pass asks of an entry beyond whether it exists: what holds a taken name, for the
// details of the failure message, and how large a file is, for the weight of its progress.
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix_file_operations.h"
#include "platform/posix_pass_session.h"

namespace platform {

engine::NameHolder PosixFileOperations::nameHolder(const std::string& folder,
                                                   const std::string& name) noexcept {
    const std::string path = folder + "/" + name;
    struct stat entry;
    if (::lstat(path.c_str(), &entry) != 0) {
        return engine::NameHolder::kUnknown;
    }
    if (S_ISREG(entry.st_mode)) {
        return engine::NameHolder::kUnselectedFile;
    }
    if (S_ISDIR(entry.st_mode)) {
        return engine::NameHolder::kFolder;
    }
    if (!S_ISLNK(entry.st_mode)) {
        return engine::NameHolder::kOther;
    }
    struct stat target;
    if (::stat(path.c_str(), &target) != 0) {
        return engine::NameHolder::kBrokenLink;
    }
    // A link to a file is a file of the list like any other.
    return S_ISREG(target.st_mode) ? engine::NameHolder::kUnselectedFile
                                   : engine::NameHolder::kLink;
}

long long PosixFileOperations::dataSize(const std::string& folder,
                                        const std::string& name) noexcept {
    struct stat entry;
    const int found =
        ::fstatat(AT_FDCWD, (folder + "/" + name).c_str(), &entry, AT_SYMLINK_NOFOLLOW);
    return found == 0 && S_ISREG(entry.st_mode) ? static_cast<long long>(entry.st_size) : 0;
}

engine::NameHolder PosixPassSession::nameHolder(const std::string& folder,
                                                const std::string& name) noexcept {
    return m_plain.nameHolder(folder, name);
}

long long PosixPassSession::dataSize(const std::string& folder, const std::string& name) noexcept {
    if (!isOwnFolder(folder)) {
        return m_plain.dataSize(folder, name);
    }
    struct stat entry;
    const int found = ::fstatat(m_folderFd.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW);
    return found == 0 && S_ISREG(entry.st_mode) ? static_cast<long long>(entry.st_size) : 0;
}

}  // namespace platform
