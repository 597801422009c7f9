// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// The names of the temporary entries of one pass, which the file list does not show (they
/// begin with '.'): ".~", a random token that is the pass's own, then a running count in letters
/// and digits; 12 bytes in all, within the 14 that every POSIX file system allows. The token and
/// ".~" before it are the pass's prefix, which its record keeps: the names a crash leaves behind
/// can be told from everyone else's and removed. Two passes share a prefix once in 36^5, and even
/// then neither replaces the other's entries: the caller creates each entry exclusively and asks
/// for the next name when one is taken.
class HiddenNames {
public:
    /// A prefix drawn anew.
    HiddenNames();

    const std::string& prefix() const noexcept { return m_prefix; }
    /// The next name, another at each call (the count goes round after 36^5 names).
    std::string next();

    /// Whether `prefix` is one that a HiddenNames draws.
    static bool isPrefix(std::string_view prefix) noexcept;
    /// Whether `name` is one of the names that a HiddenNames with `prefix` gives.
    static bool isNameWith(std::string_view prefix, std::string_view name) noexcept;

private:
    std::string m_prefix;
    std::uint32_t m_count = 0;
};

}  // namespace platform
