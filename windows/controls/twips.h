// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace windows {

/// Positions and sizes in the layout tables are in twips; 15 twips are one logical pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int fromTwips(int twips) {
    return twips / kTwipsPerPixel;
}

/// A control's rectangle, given in twips relative to its container.
constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height));
}

}  // namespace windows
