// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {

/// The names of the folder a pass works in, read once with getdents64 when the pass asks about
/// many of them, so that a look-up of a new name costs no system call. Good only where the
/// folder compares names byte for byte (the caller's to find out) and only until the pass's
/// first change: a name another program takes after the read is refused by the no-replace call
/// that would use it, as any name taken after its look-up is.
class PassFolderNames {
public:
    /// Whether `name` is an entry of the folder open as `dirFd` (any descriptor of it, O_PATH
    /// too), from the first read; nullopt where the folder cannot be opened for reading (no read
    /// permission, no descriptor to spare) or the names went stale, and the caller looks the name
    /// up itself. Throws PlatformError when a name is too long for the file system (kBadFileName)
    /// or the folder fails while it is read.
    std::optional<bool> contains(int dirFd, const std::string& name);

    /// A change was made: the names read are no longer the folder's.
    void changed() noexcept;
    /// A new pass (or none): nothing read yet.
    void reset() noexcept;

private:
    enum class State { kUnread, kRead, kUnusable };
    void read(int dirFd);
    void forget() noexcept;

    State m_state = State::kUnread;
    std::string m_bytes;                           ///< the names read, each ended by a NUL
    std::unordered_set<std::string_view> m_names;  ///< into m_bytes
    long m_nameMax = -1;                           ///< -1: no limit
};

}  // namespace platform
