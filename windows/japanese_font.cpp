#include "windows/japanese_font.h"

#include <QStringList>

namespace windows {

void installJapaneseFontSubstitutes() {
    // Proportional faces first, as the requested family is proportional. Qt skips a substitute
    // that is not installed, so the list needs no look-up in the font database, which would
    // cost the start-up a scan of every installed face.
    QFont::insertSubstitutions(kLabelFontFamily,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
}

QFont labelFont(qreal pointSize, bool bold) {
    QFont font(kLabelFontFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace windows
