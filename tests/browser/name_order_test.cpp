// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/folder_listing.h"

namespace browser {
namespace {

std::vector<std::string> sorted(const std::vector<std::string>& raws) {
    std::vector<platform::ListingEntry> entries;
    for (const std::string& raw : raws) {
        entries.push_back(platform::ListingEntry{raw, false});
    }
    return visibleNamesInOrder(std::move(entries));
}

TEST(NameOrder, IgnoresCaseAndBreaksTiesByRawBytes) {
    const std::vector<std::string> expected = {
        "10.txt", "9.txt",     "_x", "A.txt",    "a.txt",    "B", "b",
        "readme", "README.md", "Z",  "\xC3\x84", "\xC3\xA4",  // Ä before ä: equal but for case,
                                                              // ordered by bytes
    };
    std::vector<std::string> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    EXPECT_EQ(sorted(shuffled), expected);
}

TEST(NameOrder, AgreesWithQtsCaseInsensitiveCompare) {
    // Names that fold in the less common ways: beyond ASCII, outside the basic plane, and
    // bytes that are no UTF-8 at all.
    const std::vector<std::string> raws = {
        // Long names that share their first eight characters, or all but their case.
        "photo_0001.jpg",
        "PHOTO_0001.JPG",
        "photo_0001",
        "photo_00010",
        "photo_000",
        "abcdefgh",
        "abcdefghi",
        "ABCDEFGH\xC3\xA4",
        "abcdefgh\xC3\x84x",
        "\xC3\xA4"
        "bcdefghij",
        "a",
        "A",
        "\xC3\x9F",
        "ss",
        "\xCE\xA3",
        "\xCF\x83",
        "\xCF\x82",
        "\xC4\xB0",
        "i",
        "I",
        "\xF0\x90\x90\x80",
        "\xF0\x90\x90\xA8",
        "\xEF\xBC\xA1",
        "\xEF\xBD\x81",
        "\xFF",
        "\xFE",
        "k",
        "\xE2\x84\xAA",
        "z",
        "\xC3\xBF",
        "\xC5\xB8",
        // Sorted by their first sixteen characters first: names alike that far, and names
        // with a character past U+00FF early on.
        "photo_0001_long_name_a",
        "PHOTO_0001_LONG_NAME_B",
        "photo_0001_long_name_",
        "\xC3\xBFz",
        "\xC3\xBF"
        "a",
        "x\xC4\x80"
        "b",
        "x\xC4\x81"
        "a",
        "x\xC4\x81",
    };
    for (const std::string& a : raws) {
        for (const std::string& b : raws) {
            if (a == b) {
                continue;
            }
            SCOPED_TRACE(a + " / " + b);
            const int qt = QString::compare(decodedName(a), decodedName(b), Qt::CaseInsensitive);
            const bool aFirst = qt < 0 || (qt == 0 && a < b);
            EXPECT_EQ(sorted({a, b}),
                      aFirst ? (std::vector<std::string>{a, b}) : (std::vector<std::string>{b, a}));
        }
    }
}

}  // namespace
}  // namespace browser
