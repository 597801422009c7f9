// SPDX-License-Identifier: GPL-3.0-or-later
// What holds a taken name, for the details of the failure message.
#include <sys/stat.h>

#include "platform/posix_file_operations.h"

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

}  // namespace platform
