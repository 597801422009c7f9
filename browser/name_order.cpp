// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/name_order.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

#include "browser/sorted_names.h"

namespace browser {

QString foldedName(const QString& name) {
    return name.toCaseFolded();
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
