// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_listing_posix.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/file_name.h"
#include "platform/folder_stream.h"

namespace platform {

namespace {

enum class Kind { File, Folder, Other };

Kind kindOf(int folderFd, const dirent& entry) {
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
    struct stat status = {};
    if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) {
        // A link that cannot be followed (broken, not ours to follow, into a mount whose device
        // or daemon has gone) is not a file; only a folder that cannot be read fails the
        // listing, and this one could.
        return Kind::Other;
    }
    if (S_ISREG(status.st_mode)) {
        return Kind::File;
    }
    return S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Other;
}

std::vector<ListingEntry> entriesOfKind(const std::string& folder, Kind wanted) {
    FolderStream stream(folder);
    std::vector<ListingEntry> entries;
    while (const dirent* entry = stream.next()) {
        if (isDotOrDotDot(entry->d_name) || kindOf(stream.fd(), *entry) != wanted) {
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

FolderListing::Contents PosixFolderListing::contents(const std::string& folder) {
    FolderStream stream(folder);
    Contents contents;
    while (const dirent* entry = stream.next()) {
        if (isDotOrDotDot(entry->d_name)) {
            continue;
        }
        const Kind kind = kindOf(stream.fd(), *entry);
        if (kind != Kind::Other) {
            (kind == Kind::File ? contents.files : contents.subFolders)
                .push_back(ListingEntry{entry->d_name, entry->d_name[0] == '.'});
        }
    }
    return contents;
}

}  // namespace platform
