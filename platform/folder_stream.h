// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>

#include <string>

namespace platform {

/// A folder's entries read one by one with readdir, the stream closed however the reading
/// ends. Each failure throws PlatformError.
class FolderStream {
public:
    /// The folder at the path `folder`.
    explicit FolderStream(const std::string& folder);
    /// The folder open as `folderFd`, which stays the caller's; failures are named `what`.
    FolderStream(int folderFd, std::string what);
    ~FolderStream();
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;

    /// The next entry, "." and ".." among them, or nullptr at the end.
    const dirent* next();
    /// The stream's own descriptor of the folder, for calls relative to it.
    int fd() const;

private:
    void open(int fd);

    DIR* m_dir = nullptr;
    std::string m_what;
};

}  // namespace platform
