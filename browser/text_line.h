// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace browser {

/// How tall a line of Japanese text in `font` is laid out: the height of the face's em square
/// with the small margin a Japanese gothic gives it (IPA's ascent and descent together are 1.076
/// em), in every face. Faces drawn with a taller line (Noto Sans CJK's is 1.45 em) or a shorter
/// one (VL Gothic's is 1.0 em) get the same rows as IPA: their glyphs lie within the em square
/// all the same.
int textLineHeight(const QFont& font);

/// How much taller than textLineHeight the face's own line is, as Qt's item views lay it out
/// (negative for a shorter one): what a row delegate takes off the standard row.
int faceLineExcess(const QFont& font);

/// How many pixels the glyphs of `text` in `font` rise above the font's ascent (0 when none
/// does): a face whose kana and kanji are taller than its ascent (VL Gothic, IPA's bold) would
/// lose their tops to a control's edge where the line starts at it.
int inkAboveAscent(const QFont& font, const QString& text);

}  // namespace browser
