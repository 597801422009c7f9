// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace browser {

/// The file list's pattern for the text of the file-type box: "*.*" when the text is
/// "ALL FILE" in any mix of case, else "*." followed by the text exactly as typed.
QString patternForFileType(const QString& text);

}  // namespace browser
