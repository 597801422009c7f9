#include "windows/japanese_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace windows {

void installJapaneseFontSubstitutes() {
    // Proportional faces first, as the requested family is proportional.
    const QStringList preferred = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("Noto Sans CJK JP"),
                                   QStringLiteral("VL PGothic")};
    QStringList present;
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : preferred) {
        if (installed.contains(family)) {
            present << family;
        }
    }
    if (present.isEmpty() && !installed.isEmpty()) {
        present << installed.first();
    }
    QFont::insertSubstitutions(kLabelFontFamily, present);
}

QFont labelFont(qreal pointSize, bool bold) {
    QFont font(kLabelFontFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace windows
