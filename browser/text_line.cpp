// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/text_line.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>

namespace browser {

namespace {

constexpr qreal kLinePerEm = 1.076;

}  // namespace

int textLineHeight(const QFont& font) {
    // QFontInfo gives pixels even for a font sized in points, whose own pixelSize() is -1; 16 px
    // gives 17.216, so 17.
    return qRound(QFontInfo(font).pixelSize() * kLinePerEm);
}

int inkAboveAscent(const QFont& font, const QString& text) {
    // Measured from the baseline with y growing downwards, so ink above it has a negative top.
    const qreal top = -QFontMetricsF(font).tightBoundingRect(text).top();
    return std::max(0, qCeil(top) - QFontMetrics(font).ascent());
}

int faceLineExcess(const QFont& font) {
    // At 16 px, a face height of 23.2 gives 24 - 17 = 7.
    return qCeil(QFontMetricsF(font).height()) - textLineHeight(font);
}

}  // namespace browser
