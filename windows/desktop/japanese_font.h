// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace windows {

/// The family the window's labels ask for.
inline const QString kLabelFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

/// The Japanese gothics that stand for it, best first: IPA's proportional gothic, which is
/// closest to it, then the faces Japanese desktops install (Noto Sans CJK JP on Debian's and
/// Ubuntu's, VL Gothic, Takao).
const QStringList& japaneseFontSubstitutes();

/// Maps the labels' font family onto the installed Japanese gothics (japaneseFontSubstitutes),
/// for any font that names the family. Call once after the application object exists.
void installJapaneseFontSubstitutes();

/// installJapaneseFontSubstitutes(), and windowFont() as the application's font, so that what
/// no window sets a font for (message boxes, tool tips, the lists' pop-ups) is drawn in it too.
void useJapaneseFont();

/// The face the labels are drawn in: the labels' family when a face of that name is installed,
/// else the first of its substitutes that is, else the first other installed sans-serif face
/// that writes Japanese; with none of them, the family itself, and the system's own font
/// matching picks a face for the Japanese text. Looked up once.
const QString& labelFontFace();

/// The labels' font at `pointSize`, bold or not, in labelFontFace().
QFont labelFont(qreal pointSize, bool bold = false);

/// A window's font, for its controls that set none: the labels' face at the Japanese desktop's
/// default size, 9 points.
QFont windowFont();

/// `font` made to draw `text` within `width` pixels: as it is where the text fits; else
/// condensed (QFont::setStretch), as a proportional gothic draws the full-width letters a
/// fixed-pitch face draws a whole em wide; and only past the narrowest legible condensing,
/// smaller.
QFont fittedFont(const QFont& font, const QString& text, int width);

}  // namespace windows
