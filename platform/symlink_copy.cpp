// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/symlink_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/attribute_copy.h"
#include "platform/errno_error.h"

namespace platform {

namespace {

std::string readLink(int dirFd, const std::string& name, const struct stat& source) {
    // Some file systems report a size of 0 for links; a link that changed may have grown.
    std::string contents(std::max<size_t>(static_cast<size_t>(source.st_size) + 1, PATH_MAX), '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(dirFd, name.c_str(), contents.data(), contents.size());
        if (n < 0) {
            throw errnoError(errno, "copy: reading the link");
        }
        if (static_cast<size_t>(n) < contents.size()) {
            contents.resize(static_cast<size_t>(n));
            return contents;
        }
        contents.resize(contents.size() * 2);
    }
}

}  // namespace

void copySymlink(int dirFd, const engine::NamePair& names, const struct stat& source) {
    const std::string contents = readLink(dirFd, names.source, source);
    // A link is made whole in one step and never replaces anything, so it needs no temporary
    // that a crash could leave behind.
    if (::symlinkat(contents.c_str(), dirFd, names.target.c_str()) != 0) {
        throw errnoError(errno, "copy: creating the link");
    }
    try {
        copyLinkAttributes(source, dirFd, names.target);
    } catch (const engine::PlatformError&) {
        ::unlinkat(dirFd, names.target.c_str(), 0);
        throw;
    }
}

}  // namespace platform
