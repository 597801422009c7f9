// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/wildcard.h"

#include <gtest/gtest.h>

#include "browser/file_type.h"
#include "browser/name_order.h"

namespace browser {
namespace {

bool matches(const QString& pattern, const QString& name) {
    return Wildcard(pattern).matches(foldedName(name));
}

TEST(Wildcard, MatchesByThePlatformsRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        // "*.*" is every file, with or without a dot.
        {"*.*", "README", true},
        {"*.*", "a.txt", true},
        {"*.*", "archive.tar.gz", true},
        {"a*.*", "abc", true},
        {"a.*", "a", true},
        {"a.*", "b", false},
        // A trailing "." asks for names without an extension.
        {"*.", "a", true},
        {"*.", "a.", true},
        {"*.", "a.txt", false},
        {"*.", "a.b.", true},
        {"?.", "ab", false},
        {"?.", "a.", true},
        {"a.", "a", true},
        {"a.", "a.", true},
        {"a.", "ab", false},
        // The file-type box's patterns, a letter at a time.
        {"*.j", "a.j", true},
        {"*.j", "a.jpg", false},
        {"*.jp", "a.jpg", false},
        {"*.jpg", "a.jpg", true},
        {"*.jpg", "a.jpg.bak", false},
        {"*.jpg", "jpg", false},
        // Typed wildcards pass through.
        {"*.h*", "x.h", true},
        {"*.h*", "x.html", true},
        {"*.h*", "h.c", false},
        {"*.h*", "a.b.hpp", true},
        // "?" is exactly one character, also one outside the basic plane.
        {"???.txt", "abc.txt", true},
        {"???.txt", "ab.txt", false},
        {"???.txt", "abcd.txt", false},
        {"?", "\xF0\x9F\x98\x80", true},
        {"??", "\xF0\x9F\x98\x80", false},
        {"*?x", "\xF0\x9F\x98\x80x", true},
        {"a?c",
         "a\xE3\x81\x82"
         "c",
         true},
        // Case is ignored, beyond ASCII too.
        {"*.JPG", "photo.jpg", true},
        {"*.jpg", "PHOTO.JPG", true},
        {"*.\xC3\x84", "x.\xC3\xA4", true},
        {"\xCE\xA3*", "\xCF\x82x", true},
        // Everything else is literal.
        {"[ab].txt", "a.txt", false},
        {"[ab].txt", "[AB].txt", true},
        {"a\\b", "a\\b", true},
        // Several patterns joined by ';'.
        {"*.jpg;*.png", "a.png", true},
        {"*.jpg;*.png", "a.gif", false},
        {"", "a", false},
        // Back-tracking stays cheap on a pattern that almost matches.
        {"*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " against " + c.name);
        EXPECT_EQ(matches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.expected);
        // A list skips the matching for such a pattern: that must never let a name through
        // that the pattern refuses.
        if (Wildcard(QString::fromUtf8(c.pattern)).matchesEverything()) {
            EXPECT_TRUE(c.expected);
        }
    }
}

TEST(Wildcard, SaysWhenItMatchesEveryName) {
    for (const char* pattern : {"*.*", "*", "**.*", "*.jpg;*.*"}) {
        SCOPED_TRACE(pattern);
        EXPECT_TRUE(Wildcard(QString::fromUtf8(pattern)).matchesEverything());
    }
    for (const char* pattern : {"*.", "*.jpg", "?*", "", ".*", "*.*x", "*a*", "*.a/b"}) {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(Wildcard(QString::fromUtf8(pattern)).matchesEverything());
    }
}

TEST(Wildcard, PatternThatNoFileNameCanMatchIsInvalid) {
    EXPECT_TRUE(Wildcard(QStringLiteral("*.jpg")).valid());
    EXPECT_TRUE(Wildcard(QStringLiteral("*.")).valid());
    EXPECT_FALSE(Wildcard(QStringLiteral("*.a/b")).valid());
    EXPECT_FALSE(Wildcard(QStringLiteral("*.a") + QChar(u'\0')).valid());
    EXPECT_FALSE(Wildcard(QStringLiteral("*.a/b")).matches(u"a"));
}

TEST(FileType, GivesThePatternOfTheBox) {
    struct Case {
        const char* text;
        const char* pattern;
    };
    const Case cases[] = {
        {"ALL FILE", "*.*"},
        {"all file", "*.*"},
        {"All fIlE", "*.*"},
        {"html", "*.html"},
        {"jpg", "*.jpg"},
        {"", "*."},
        {"h*", "*.h*"},
        {"ALL FILES", "*.ALL FILES"},
        {" ALL FILE", "*. ALL FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(patternForFileType(QString::fromUtf8(c.text)), QString::fromUtf8(c.pattern));
    }
}

}  // namespace
}  // namespace browser
