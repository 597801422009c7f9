// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

/// The file a copy reads: its open descriptor and the status seen on that descriptor when the
/// copy began. Every copy function takes it first and what it writes to after it.
struct SourceFile {
    int fd;
    struct stat status;
};

/// The old and the new name of one copy or move, both single names inside the same folder.
/// Written `{.source = old, .target = new}` at the call, so that the two cannot be swapped
/// unseen.
struct NamePair {
    const std::string& source;
    const std::string& target;
};

}  // namespace platform
