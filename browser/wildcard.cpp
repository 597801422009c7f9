// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/wildcard.h"

#include <QList>

#include "browser/name_order.h"

namespace browser {

namespace {

/// The length in code units of the character at `i`: 2 for a surrogate pair, else 1.
qsizetype characterLength(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

bool hasNoExtension(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 || dot == name.size() - 1;
}

}  // namespace

bool globMatches(QStringView pattern, QStringView name) {
    // Greedy matching with one back-track point: the last '*' seen takes one more character
    // whenever the rest fails. Linear in practice and never exponential.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starPattern = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = ++p;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            ++p;
            n += characterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starPattern >= 0) {
            p = starPattern;
            starName += characterLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

Wildcard::Wildcard(const QString& pattern) {
    if (pattern.contains(u'/') || pattern.contains(QChar(u'\0'))) {
        m_valid = false;
        return;
    }
    for (const QStringView part : QStringView(pattern).split(u';', Qt::SkipEmptyParts)) {
        QString whole = foldedName(part.toString());
        QString body = whole;
        Tail tail = Tail::Plain;
        if (body.endsWith(u".*")) {
            tail = Tail::DotStar;
            body.chop(2);
        } else if (body.endsWith(u'.')) {
            tail = Tail::Dot;
            body.chop(1);
        }
        // Stars alone match any run of characters; with ".*" after them, names with a dot
        // match the whole and names without one the stars.
        const bool onlyStars = !body.isEmpty() && body.count(u'*') == body.size();
        m_matchesEverything =
            m_matchesEverything || (onlyStars && (tail == Tail::Plain || tail == Tail::DotStar));
        m_alternatives.push_back(Alternative{std::move(whole), std::move(body), tail});
    }
}

bool Wildcard::matches(QStringView name) const {
    for (const Alternative& alternative : m_alternatives) {
        const QStringView body(alternative.body);
        switch (alternative.tail) {
            case Tail::Plain:
                if (globMatches(body, name)) {
                    return true;
                }
                break;
            case Tail::DotStar:
                // "X.*" is "X", a dot and anything; or "X" alone when the name has no dot.
                if (globMatches(alternative.whole, name) ||
                    (!name.contains(u'.') && globMatches(body, name))) {
                    return true;
                }
                break;
            case Tail::Dot:
                if (hasNoExtension(name) &&
                    globMatches(body, name.endsWith(u'.') ? name.chopped(1) : name)) {
                    return true;
                }
                break;
        }
    }
    return false;
}

}  // namespace browser
