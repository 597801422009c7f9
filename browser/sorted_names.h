// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/folder_listing.h"

namespace browser {

class Wildcard;

/// The names of one read of a folder, the hidden ones left out, in the lists' order (see
/// name_order.h), each with its key. Sorting is the costly part of showing a big folder and a new
/// pattern changes nothing in it, so the file list keeps the last one: matching a pattern walks
/// the keys in order, and a read that finds the very same names (the folder has not changed)
/// reuses the order instead of sorting again.
class SortedNames {
public:
    SortedNames() = default;

    /// Sorts the visible names of `entries` (in the order the folder gave them).
    explicit SortedNames(std::vector<platform::ListingEntry> entries);

    /// Whether `entries` holds exactly the names this was made from, in the same order: then
    /// their sorted order is this one.
    bool sameAs(const std::vector<platform::ListingEntry>& entries) const;

    /// The number of visible names.
    std::uint32_t size() const { return std::uint32_t(m_order.size()); }
    /// The raw name at `position` in order (0 first).
    const std::string& name(std::uint32_t position) const { return m_read[m_order[position]]; }
    /// The key of that name: every character simply case folded.
    QStringView key(std::uint32_t position) const;

    /// The positions, in order, of the names that match `wildcard` (all of them for nullptr).
    std::vector<std::uint32_t> matching(const Wildcard* wildcard) const;

private:
    /// Every name as it was read, hidden ones too, so that the next read can be compared.
    std::vector<std::string> m_read;
    std::vector<bool> m_hidden;
    /// For each position in order, the index of its name in m_read.
    std::vector<std::uint32_t> m_order;
    /// The keys one after another in order; position p's starts at m_keyStart[p] and ends where
    /// p + 1's starts.
    std::vector<char16_t> m_keys;
    std::vector<std::uint32_t> m_keyStart;
};

}  // namespace browser
