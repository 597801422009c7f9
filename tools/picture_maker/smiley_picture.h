// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picture_maker {

/// The main window's About picture, the yellow smiley face, drawn smoothly at `size` x `size` on
/// a transparent ground: the same face as the hand-drawn 32 x 32 icon (resources/icons/smiley.xpm),
/// its outline, eyes, glint and smile on the same pixels of the icon's grid.
QImage drawSmiley(int size);

}  // namespace picture_maker
