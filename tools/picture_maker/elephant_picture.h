// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picture_maker {

/// The program's elephant drawn smoothly at `size` x `size` on a transparent ground: the same
/// figure as the hand-drawn 32 x 32 icon (resources/icons/elephant.xpm), shape for shape, for
/// the sizes at which single pixels would show as blocks.
QImage drawElephant(int size);

}  // namespace picture_maker
