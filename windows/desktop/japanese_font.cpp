// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/japanese_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>

namespace windows {

namespace {

// Proportional faces first, as the requested family is proportional.
const QStringList kSubstitutes = {
    QStringLiteral("IPAPGothic"),         QStringLiteral("IPAGothic"),
    QStringLiteral("IPAexGothic"),        QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("Source Han Sans JP"), QStringLiteral("VL PGothic"),
    QStringLiteral("VL Gothic"),          QStringLiteral("TakaoPGothic"),
    QStringLiteral("TakaoGothic"),        QStringLiteral("Droid Sans Japanese")};

// Condensed below this, full-width letters run into one another.
constexpr int kNarrowestStretch = 70;
constexpr qreal kSmallestPointSize = 6;

// An installed face that writes Japanese and is neither a serif nor a fixed-pitch one: what is
// left when none of the known gothics is there.
QString anyJapaneseGothic(const QStringList& installed) {
    for (const QString& family : installed) {
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese) &&
            !QFontDatabase::isFixedPitch(family) &&
            !family.contains(QLatin1String("Serif"), Qt::CaseInsensitive) &&
            !family.contains(QLatin1String("Mincho"), Qt::CaseInsensitive) &&
            !family.contains(QLatin1String("Mono"), Qt::CaseInsensitive)) {
            return family;
        }
    }
    return QString();
}

qreal advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

}  // namespace

const QStringList& japaneseFontSubstitutes() {
    return kSubstitutes;
}

void installJapaneseFontSubstitutes() {
    QFont::insertSubstitutions(kLabelFontFamily, kSubstitutes);
}

void useJapaneseFont() {
    installJapaneseFontSubstitutes();
    QApplication::setFont(windowFont());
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
        const QString other = anyJapaneseGothic(installed);
        return other.isEmpty() ? kLabelFontFamily : other;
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

QFont fittedFont(const QFont& font, const QString& text, int width) {
    const qreal wide = advance(font, text);
    if (wide <= width || wide <= 0) {
        return font;
    }
    QFont fitted = font;
    // Stretch is whole percent: the floor of the ratio, then a step less while rounding of the
    // glyphs' advances still leaves it over.
    const int unstretched =
        font.stretch() == QFont::AnyStretch ? QFont::Unstretched : font.stretch();
    int stretch = std::max(kNarrowestStretch, static_cast<int>(unstretched * width / wide));
    fitted.setStretch(stretch);
    while (advance(fitted, text) > width && stretch > kNarrowestStretch) {
        fitted.setStretch(--stretch);
    }
    while (advance(fitted, text) > width && fitted.pointSizeF() > kSmallestPointSize) {
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    }
    return fitted;
}

}  // namespace windows
