// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace browser {

/// A file-list pattern, matched the way the platform matches wildcards, without regard to case:
/// "*" stands for any run of characters (also none), "?" for exactly one character; a pattern
/// ending in ".*" also matches names with no dot ("*.*" matches every name); a pattern ending in
/// "." matches only names with no extension (no dot, or nothing after the last one), so "*."
/// matches "a" and "a.". Several patterns may be joined by ';'; a name matches when it matches
/// any of them. Every other character stands for itself.
///
/// A pattern holding '/' or NUL can match no file name at all and is not valid.
class Wildcard {
public:
    explicit Wildcard(const QString& pattern);

    bool valid() const { return m_valid; }

    /// Whether a name matches, given as its key (browser::foldedName of the decoded name).
    bool matches(QStringView foldedName) const;
    /// Whether every name matches ("*.*", "*"), so that a list need not ask name by name.
    bool matchesEverything() const { return m_matchesEverything; }

private:
    enum class Tail { Plain, DotStar, Dot };
    struct Alternative {
        QString whole;  ///< folded
        QString body;   ///< folded, without the ".*" or "." of its tail
        Tail tail;
    };

    std::vector<Alternative> m_alternatives;
    bool m_valid = true;
    bool m_matchesEverything = false;
};

/// Whether `name` matches `pattern` with "*" and "?" alone, over whole characters.
bool globMatches(QStringView pattern, QStringView name);

}  // namespace browser
