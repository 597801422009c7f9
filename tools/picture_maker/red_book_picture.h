// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picture_maker {

/// The help window's icon, the red book, drawn smoothly at `size` x `size` on a transparent
/// ground: the same book as the hand-drawn 32 x 32 icon (resources/icons/red_book.xpm), its dark
/// spine with two gold bands, the red cover with its highlight and yellow title label, and the
/// pages showing at the right and at the bottom.
QImage drawRedBook(int size);

}  // namespace picture_maker
