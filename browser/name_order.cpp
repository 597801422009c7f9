// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/name_order.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

#include "browser/sorted_names.h"

namespace browser {

// Turns raw file names into text and into keys for comparing, and lists visible names in order
// through a temporary SortedNames.
QString foldedName(const QString& name) {
    return name.toCaseFolded();
}

QString decodedName(const std::string& raw) {
    // fromRawData() wraps the bytes without copying, which holds because `raw` outlives the call
    // and the result owns its text.
    return QFile::decodeName(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())));
}

std::vector<std::string> visibleNamesInOrder(std::vector<platform::ListingEntry> entries) {
    const SortedNames sorted(std::move(entries));
    std::vector<std::string> names;
    names.reserve(sorted.size());
    for (std::uint32_t position = 0; position < sorted.size(); ++position) {
        names.push_back(sorted.name(position));
    }
    return names;
}

}  // namespace browser
