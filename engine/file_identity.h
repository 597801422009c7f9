// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace engine {

/// What tells one file from another and from an earlier version of itself: where it lives
/// (device and inode), its size and its modification and change times (nanoseconds since the
/// epoch). A rename keeps the device, inode, size and modification time; a copy keeps the size
/// and modification time under a new inode; an edit changes the size or a time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

    /// The same file (device and inode), whatever was done to it since.
    bool sameFileAs(const FileIdentity& other) const noexcept {
        return device == other.device && inode == other.inode;
    }
    /// `before`'s file seen again: the same file where the device is the same; on another device
    /// number (the drive mounted again, where a FUSE file system such as sshfs numbers its files
    /// anew) a file with the same size and modification time, which is what survives.
    bool seenAgainAs(const FileIdentity& before) const noexcept {
        return device == before.device ? sameFileAs(before)
                                       : size == before.size && modified == before.modified;
    }
    /// A copy of `original` as copying makes it: another file with the same size and
    /// modification time.
    bool copyOf(const FileIdentity& original) const noexcept {
        return !sameFileAs(original) && size == original.size && modified == original.modified;
    }
};

}  // namespace engine
