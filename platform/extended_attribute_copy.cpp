// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/extended_attribute_copy.h"

#include <sys/xattr.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errno_error.h"

namespace platform {

namespace {

/// What `query(buffer, size)` fills, the buffer sized first; an attribute that grows between
/// the two calls is read again. Nothing (errno set) when the query fails.
template <typename Query>
std::optional<std::vector<char>> readSized(Query query) {
    for (;;) {
        const ssize_t needed = query(nullptr, 0);
        if (needed < 0) {
            return std::nullopt;
        }
        std::vector<char> buffer(static_cast<size_t>(needed));
        if (needed == 0) {
            return buffer;
        }
        const ssize_t got = query(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<size_t>(got));
            return buffer;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// Attributes whose setting is a privilege (file capabilities, security labels, the trusted
// namespace): without it the new file keeps what the system gives it.
bool needsPrivilege(std::string_view name) {
    return name.starts_with("security.") || name.starts_with("trusted.");
}

bool refusedForPrivilege(int e) {
    return e == EPERM || e == EACCES || e == ENOTSUP;
}

}  // namespace

void copyExtendedAttributes(int from, int to) {
    const auto names =
        readSized([from](char* buffer, size_t size) { return ::flistxattr(from, buffer, size); });
    if (!names) {
        // A file system without extended attributes: the file has none to keep.
        if (errno == ENOTSUP) {
            return;
        }
        throw errnoError(errno, "copy: listing the extended attributes");
    }
    for (size_t at = 0; at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        const auto value = readSized([from, &name](char* buffer, size_t size) {
            return ::fgetxattr(from, name.c_str(), buffer, size);
        });
        if (!value) {
            // Removed since the list was read: there is nothing left to keep.
            if (errno == ENODATA) {
                continue;
            }
            throw errnoError(errno, "copy: reading an extended attribute");
        }
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) == 0) {
            continue;
        }
        if (needsPrivilege(name) && refusedForPrivilege(errno)) {
            continue;
        }
        throw errnoError(errno, "copy: setting an extended attribute");
    }
}

}  // namespace platform
