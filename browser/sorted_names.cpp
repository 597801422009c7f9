// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/sorted_names.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "browser/name_order.h"
#include "browser/wildcard.h"

namespace browser {

namespace {

bool isAscii(const std::string& raw) {
    return std::all_of(raw.begin(), raw.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Appends the key of `raw` to `keys`. ASCII names, the common case, skip the decoding.
void appendKey(const std::string& raw, std::vector<char16_t>& keys) {
    if (isAscii(raw)) {
        for (const char c : raw) {
            keys.push_back(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(c));
        }
        return;
    }
    const QString key = foldedName(decodedName(raw));
    keys.insert(keys.end(), key.utf16(), key.utf16() + key.size());
}

/// A name to sort: the first sixteen code units of its key, a byte each, in two integers whose
/// order is that of the keys wherever they differ, and which name it is. Sixteen tell apart the
/// names of most big folders (photo_000123.jpg, IMG_20240101_1234.JPG) without a look further,
/// and the item stays small enough for the sort to move it cheaply.
struct SortItem {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t entry;
};

constexpr std::size_t kPackedUnits = 16;

/// Packs the key's first units: each below 0xff as itself, the end of the key as 0 (no name
/// holds NUL), and the first unit of 0xff or more as 0xff with nothing packed after it. Where two
/// packings first differ the keys differ the same way, since every byte before that stands for
/// one and the same unit in both; where they are equal the keys still have to be compared.
SortItem packed(std::u16string_view key, std::uint32_t entry) {
    std::array<std::uint8_t, kPackedUnits> bytes{};
    for (std::size_t i = 0; i < kPackedUnits && i < key.size(); ++i) {
        if (key[i] >= 0xff) {
            bytes[i] = 0xff;
            break;
        }
        bytes[i] = std::uint8_t(key[i]);
    }
    SortItem item{0, 0, entry};
    for (std::size_t i = 0; i < kPackedUnits / 2; ++i) {
        item.high = (item.high << 8) | bytes[i];
        item.low = (item.low << 8) | bytes[i + kPackedUnits / 2];
    }
    return item;
}

}  // namespace

SortedNames::SortedNames(std::vector<platform::ListingEntry> entries) {
    // A key has at most as many UTF-16 code units as its name has bytes, so this one buffer
    // never grows while the keys go in.
    std::size_t bytes = 0;
    for (const platform::ListingEntry& entry : entries) {
        bytes += entry.name.size();
    }
    std::vector<char16_t> keys;
    keys.reserve(bytes);
    std::vector<std::uint32_t> start(entries.size() + 1, 0);
    std::vector<SortItem> items;
    items.reserve(entries.size());
    m_read.reserve(entries.size());
    m_hidden.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        start[i] = std::uint32_t(keys.size());
        if (!entries[i].hidden) {
            appendKey(entries[i].name, keys);
            const std::u16string_view key(keys.data() + start[i], keys.size() - start[i]);
            items.push_back(packed(key, std::uint32_t(i)));
        }
        m_read.push_back(std::move(entries[i].name));
        m_hidden.push_back(entries[i].hidden);
    }
    start[entries.size()] = std::uint32_t(keys.size());

    const auto keyOf = [&](std::uint32_t entry) {
        return std::u16string_view(keys.data() + start[entry], start[entry + 1] - start[entry]);
    };
    std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
        if (a.high != b.high) {
            return a.high < b.high;
        }
        if (a.low != b.low) {
            return a.low < b.low;
        }
        const int byKey = keyOf(a.entry).compare(keyOf(b.entry));
        if (byKey != 0) {
            return byKey < 0;
        }
        return m_read[a.entry] < m_read[b.entry];
    });

    // The keys again, in order, so that matching a pattern reads them front to back.
    m_order.reserve(items.size());
    m_keyStart.reserve(items.size() + 1);
    m_keys.reserve(keys.size());
    for (const SortItem& item : items) {
        m_order.push_back(item.entry);
        m_keyStart.push_back(std::uint32_t(m_keys.size()));
        const std::u16string_view key = keyOf(item.entry);
        m_keys.insert(m_keys.end(), key.begin(), key.end());
    }
    m_keyStart.push_back(std::uint32_t(m_keys.size()));
}

bool SortedNames::sameAs(const std::vector<platform::ListingEntry>& entries) const {
    if (entries.size() != m_read.size()) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].hidden != m_hidden[i] || entries[i].name != m_read[i]) {
            return false;
        }
    }
    return true;
}

QStringView SortedNames::key(std::uint32_t position) const {
    return QStringView(m_keys.data() + m_keyStart[position],
                       qsizetype(m_keyStart[position + 1] - m_keyStart[position]));
}

std::vector<std::uint32_t> SortedNames::matching(const Wildcard* wildcard) const {
    std::vector<std::uint32_t> positions;
    if (wildcard == nullptr || wildcard->matchesEverything()) {
        positions.resize(size());
        std::iota(positions.begin(), positions.end(), 0u);
        return positions;
    }
    for (std::uint32_t position = 0; position < size(); ++position) {
        if (wildcard->matches(key(position))) {
            positions.push_back(position);
        }
    }
    return positions;
}

}  // namespace browser
