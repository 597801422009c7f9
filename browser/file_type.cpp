// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/file_type.h"

namespace browser {

// Builds a wildcard from a typed extension: "txt" gives "*.txt", and empty text gives "*.".
QString patternForFileType(const QString& text) {
    if (text.toUpper() == QStringLiteral("ALL FILE")) {
        return QStringLiteral("*.*");
    }
    return QStringLiteral("*.") + text;
}

}  // namespace browser
