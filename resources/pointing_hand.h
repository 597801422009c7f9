// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QPoint>

namespace resources {

/// Where the pointing hand's fingertip is in its 32 x 32 picture: the point that clicks. The
/// larger drawings put the fingertip on the same point of the 32 x 32 grid.
constexpr QPoint kPointingHandHotSpot{6, 0};

/// The pointing-hand mouse cursor for a screen of `devicePixelRatio`, with its hot spot on the
/// fingertip: the hand-drawn 32 x 32 cursor at a ratio of 1, and above that the hand drawn with
/// as many more pixels (scaled_icons.h), so it stays the same size on the screen
/// and sharp. Needs a QGuiApplication.
QCursor pointingHandCursor(qreal devicePixelRatio = 1);

/// The device pixel of `cursor`'s picture that the running platform takes for its hot spot.
/// QCursor documents the hot spot in the picture's logical pixels, and Wayland reads it so, but
/// X11 hands it to the server unchanged, as device pixels; a cursor drawn with more pixels than
/// logical ones must therefore give a different hot spot there for the same point.
QPoint hotSpotInDevicePixels(const QCursor& cursor);

}  // namespace resources
