// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/japanese_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace windows {

namespace {

// Proportional faces first, as the requested family is proportional.
const QStringList kSubstitutes = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                  QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};

}  // namespace

void installJapaneseFontSubstitutes() {
    QFont::insertSubstitutions(kLabelFontFamily, kSubstitutes);
}

const QString& labelFontFace() {
    // Naming the face found here, rather than the family and letting Qt substitute it, spares
    // every new script in a caption (kana, kanji, Latin) a search of the system's fallback
    // fonts, which Qt runs for a family it does not find before it tries the substitutes.
    static const QString face = [] {
        // The names of the installed families only: no face is opened or scanned for this.
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : QStringList{kLabelFontFamily} + kSubstitutes) {
            if (installed.contains(family, Qt::CaseInsensitive)) {
                return family;
            }
        }
        return kLabelFontFamily;
    }();
    return face;
}

QFont labelFont(qreal pointSize, bool bold) {
    QFont font(labelFontFace());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont windowFont() {
    return labelFont(9);
}

}  // namespace windows
