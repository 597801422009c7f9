#include "browser/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace browser {
namespace {

SortableName sortable(const std::string& raw) {
    return SortableName{foldedName(decodedName(raw)), raw};
}

std::vector<std::string> sorted(std::vector<std::string> raws) {
    std::vector<SortableName> names;
    for (const std::string& raw : raws) {
        names.push_back(sortable(raw));
    }
    std::sort(names.begin(), names.end(), nameLess);
    std::vector<std::string> result;
    for (const SortableName& name : names) {
        result.push_back(name.raw);
    }
    return result;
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
    };
    for (const std::string& a : raws) {
        for (const std::string& b : raws) {
            const int qt = QString::compare(decodedName(a), decodedName(b), Qt::CaseInsensitive);
            SCOPED_TRACE(a + " / " + b);
            if (qt < 0) {
                EXPECT_TRUE(nameLess(sortable(a), sortable(b)));
            } else if (qt > 0) {
                EXPECT_FALSE(nameLess(sortable(a), sortable(b)));
            } else {
                EXPECT_EQ(nameLess(sortable(a), sortable(b)), a < b);
            }
        }
    }
}

}  // namespace
}  // namespace browser
