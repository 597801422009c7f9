// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/sorted_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/wildcard.h"
#include "platform/folder_listing.h"

namespace browser {
namespace {

using Entries = std::vector<platform::ListingEntry>;

// Checks how SortedNames keeps one read of a folder: it recognises the same read again, and it
// offers the visible names in order, filtered by a pattern. matching returns positions in that
// order, which namesAt turns back into names through the same object, so one comparison covers
// both content and order. The tests share only the constant kRead, which each copies.
std::vector<std::string> namesAt(const SortedNames& sorted,
                                 const std::vector<std::uint32_t>& positions) {
    std::vector<std::string> names;
    for (const std::uint32_t position : positions) {
        names.push_back(sorted.name(position));
    }
    return names;
}

// Read out of order on purpose. Ignoring case, a.JPG comes before A.png because "j" sorts before
// "p"; by raw bytes the capital "A" would come first.
const Entries kRead = {
    {"b.jpg", false}, {".hidden.jpg", true}, {"A.png", false}, {"c", false}, {"a.JPG", false}};

// The comparison is with the read as it came, not with the sorted result: swapping the first two
// entries leaves the visible names and their order unchanged, yet must count as a different read.
TEST(SortedNames, KnowsTheSameReadAgainAndNothingElse) {
    const SortedNames sorted{Entries(kRead)};
    struct Case {
        const char* what;
        Entries read;
        bool same;
    };
    const Case cases[] = {
        {"the same read", kRead, true},
        {"a file renamed",
         {{"b.jpg", false},
          {".hidden.jpg", true},
          {"A.png", false},
          {"d", false},
          {"a.JPG", false}},
         false},
        {"only the case of a name changed",
         {{"B.jpg", false},
          {".hidden.jpg", true},
          {"A.png", false},
          {"c", false},
          {"a.JPG", false}},
         false},
        {"the same names read in another order",
         {{".hidden.jpg", true},
          {"b.jpg", false},
          {"A.png", false},
          {"c", false},
          {"a.JPG", false}},
         false},
        {"a file more",
         [] {
             Entries more = kRead;
             more.push_back({"e", false});
             return more;
         }(),
         false},
        {"a file fewer", Entries(kRead.begin(), kRead.end() - 1), false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted.sameAs(c.read), c.same);
    }
}

TEST(SortedNames, MatchesAPatternInOrderWithoutTheHiddenNames) {
    const SortedNames sorted{Entries(kRead)};
    // Five entries were read, and .hidden.jpg is left out of the count.
    EXPECT_EQ(sorted.size(), 4u);
    // A null pattern filters nothing, so every visible name comes back.
    EXPECT_EQ(namesAt(sorted, sorted.matching(nullptr)),
              (std::vector<std::string>{"a.JPG", "A.png", "b.jpg", "c"}));
    const Wildcard all(QStringLiteral("*.*"));
    EXPECT_EQ(namesAt(sorted, sorted.matching(&all)),
              (std::vector<std::string>{"a.JPG", "A.png", "b.jpg", "c"}));
    const Wildcard jpg(QStringLiteral("*.jpg"));
    // .hidden.jpg would fit the pattern too but stays out, while a.JPG fits because case is
    // ignored.
    EXPECT_EQ(namesAt(sorted, sorted.matching(&jpg)), (std::vector<std::string>{"a.JPG", "b.jpg"}));
    const Wildcard noExtension(QStringLiteral("*."));
    EXPECT_EQ(namesAt(sorted, sorted.matching(&noExtension)), (std::vector<std::string>{"c"}));
    // Position 0 is a.JPG; its key is the name with case folded away.
    EXPECT_EQ(sorted.key(0), QStringView(u"a.jpg"));
}

TEST(SortedNames, AnEmptyFolder) {
    // The braces matter: with parentheses around Entries() this line would declare a function
    // instead of an object.
    const SortedNames sorted{Entries()};
    EXPECT_EQ(sorted.size(), 0u);
    EXPECT_TRUE(sorted.matching(nullptr).empty());
    EXPECT_TRUE(sorted.sameAs(Entries()));
}

}  // namespace
}  // namespace browser
