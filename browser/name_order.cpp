// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/name_order.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

#include "browser/sorted_names.h"

namespace browser {

QString foldedName(const QString& name) {
    QString folded = name;
    const qsizetype length = folded.size();
    const QChar* source = name.constData();
    qsizetype first = 0;
    while (first < length && source[first].unicode() < 0x80 &&
           !(source[first].unicode() >= 'A' && source[first].unicode() <= 'Z')) {
        ++first;
    }
    if (first == length) {
        return folded;
    }
    QChar* data = folded.data();
    for (qsizetype i = first; i < length; ++i) {
        const char16_t unit = data[i].unicode();
        if (unit < 0x80) {
            if (unit >= 'A' && unit <= 'Z') {
                data[i] = QChar(char16_t(unit + ('a' - 'A')));
            }
        } else if (QChar::isHighSurrogate(unit) && i + 1 < length && data[i + 1].isLowSurrogate()) {
            const char32_t folded32 =
                QChar::toCaseFolded(QChar::surrogateToUcs4(unit, data[i + 1].unicode()));
            if (QChar::requiresSurrogates(folded32)) {
                data[i] = QChar(QChar::highSurrogate(folded32));
                data[i + 1] = QChar(QChar::lowSurrogate(folded32));
            }
            ++i;
        } else {
            data[i] = QChar(char16_t(QChar::toCaseFolded(char32_t(unit))));
        }
    }
    return folded;
}

QString decodedName(const std::string& raw) {
    return QFile::decodeName(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())));
}

std::vector<std::string> visibleNamesInOrder(std::vector<platform::ListingEntry> entries,
                                             const Wildcard* wildcard) {
    const SortedNames sorted(std::move(entries));
    std::vector<std::string> names;
    for (const std::uint32_t position : sorted.matching(wildcard)) {
        names.push_back(sorted.name(position));
    }
    return names;
}

}  // namespace browser
