// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_listing_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errno_error.h"

namespace platform {

namespace {

enum class Kind { File, Folder, Other };

/// An open folder stream, closed however the reading ends.
class FolderStream {
public:
    explicit FolderStream(const std::string& folder) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            throw errnoError(errno, "open folder " + folder);
        }
        m_dir = ::fdopendir(fd);
        if (m_dir == nullptr) {
            const int error = errno;
            ::close(fd);
            throw errnoError(error, "read folder " + folder);
        }
    }
    ~FolderStream() { ::closedir(m_dir); }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;

    /// The next entry, or nullptr at the end.
    const dirent* next(const std::string& folder) {
        errno = 0;
        const dirent* entry = ::readdir(m_dir);
        if (entry == nullptr && errno != 0) {
            throw errnoError(errno, "read folder " + folder);
        }
        return entry;
    }
    int fd() const { return ::dirfd(m_dir); }

private:
    DIR* m_dir;
};

Kind kindOf(int folderFd, const dirent& entry, const std::string& folder) {
    switch (entry.d_type) {
        case DT_REG:
            return Kind::File;
        case DT_DIR:
            return Kind::Folder;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return Kind::Other;
    }
    // A link counts as what it leads to; some file systems report no type at all.
    struct stat status {};
    if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) {
        const int error = errno;
        // A broken link, or one we may not follow, is simply not a file; a device that has gone
        // away is a failure of the whole listing.
        if (errorNumberFromErrno(error) == engine::kDeviceUnavailable) {
            throw errnoError(error, "examine " + folder + "/" + entry.d_name);
        }
        return Kind::Other;
    }
    if (S_ISREG(status.st_mode)) {
        return Kind::File;
    }
    return S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Other;
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

std::vector<ListingEntry> entriesOfKind(const std::string& folder, Kind wanted) {
    FolderStream stream(folder);
    std::vector<ListingEntry> entries;
    while (const dirent* entry = stream.next(folder)) {
        if (isDotOrDotDot(entry->d_name) || kindOf(stream.fd(), *entry, folder) != wanted) {
            continue;
        }
        entries.push_back(ListingEntry{entry->d_name, entry->d_name[0] == '.'});
    }
    return entries;
}

}  // namespace

std::vector<ListingEntry> PosixFolderListing::files(const std::string& folder) {
    return entriesOfKind(folder, Kind::File);
}

std::vector<ListingEntry> PosixFolderListing::subFolders(const std::string& folder) {
    return entriesOfKind(folder, Kind::Folder);
}

}  // namespace platform
