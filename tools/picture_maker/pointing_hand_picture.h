// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picture_maker {

/// The pointing-hand mouse cursor drawn smoothly at `size` x `size` on a transparent ground: the
/// same hand as the hand-drawn 32 x 32 cursor (resources/icons/pointing_hand.xpm), white with a
/// black outline, its fingertip at the top of the same column, so that the cursor's hot spot
/// (resources/pointing_hand.h) is its fingertip at every size.
QImage drawPointingHand(int size);

}  // namespace picture_maker
