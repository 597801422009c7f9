#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

/// Copies the symbolic link `sourceName` (whose lstat is `source`) in the folder open as
/// `dirFd` as a new link `targetName` to the same place, with the link's owner where allowed
/// and its times. The link is made complete under a hidden temporary name and then moved to
/// `targetName` without replacing anything (see moveTemporaryInPlace, which may clear
/// `noReplaceRename`). Throws PlatformError; a failure removes the temporary.
void copySymlink(int dirFd, const std::string& sourceName, const struct stat& source,
                 const std::string& targetName, bool& noReplaceRename);

}  // namespace platform
