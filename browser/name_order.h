#pragma once

#include <QString>
#include <string>

namespace browser {

/// How the lists order names: without regard to case, the way QString::compare with
/// Qt::CaseInsensitive does, and names equal that way by their raw bytes, so that the order of a
/// folder's names is always the same.

/// `name` with every character simply case folded: the key the lists sort and match by.
/// Comparing two keys code unit by code unit gives QString::compare's case-insensitive order.
QString foldedName(const QString& name);

/// The decoded form of a raw file name, for showing and matching.
QString decodedName(const std::string& raw);

/// A name with its sort key.
struct SortableName {
    QString key;      ///< foldedName of the decoded name
    std::string raw;  ///< the raw bytes
};

/// The strict weak order of the lists: by key, then by raw bytes.
inline bool nameLess(const SortableName& a, const SortableName& b) {
    const int byKey = QStringView(a.key).compare(QStringView(b.key), Qt::CaseSensitive);
    return byKey != 0 ? byKey < 0 : a.raw < b.raw;
}

}  // namespace browser
