#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

/// The icons with every size they are drawn at, and the one picture of an icon that suits a
/// screen. All of these need a QGuiApplication.
namespace resources {

/// The size, in logical pixels, at which the windows show an icon as a picture.
inline constexpr QSize kIconSize{32, 32};

/// The program icon, the elephant: the hand-drawn 32 x 32 and its drawings at 64, 128 and 256,
/// so that a desktop showing a window's icon larger, or on a denser screen, has pixels for it.
QIcon programIcon();

/// The help window's icon, the red book, at 32, 64, 128 and 256.
QIcon helpIcon();

/// The About picture, the smiley face, at 32 and 64.
QIcon smileyIcon();

/// The pointing hand of the About picture's cursor, at 32 and 64.
QIcon pointingHandIcon();

/// `icon` as a picture of kIconSize logical pixels for a screen of `devicePixelRatio` device
/// pixels to the logical one. At a ratio of 1 (or less) it is the 32 x 32 hand-drawn icon, pixel
/// for pixel. Above that it has kIconSize times the ratio in device pixels, carries the ratio
/// (so it still takes 32 x 32 logical pixels), and comes from the smallest drawing at least
/// that large, reduced smoothly where no drawing has that size (the 64 x 64 drawing exactly at a
/// ratio of 2), or from the largest drawing enlarged smoothly where none is large enough.
QPixmap iconPicture(const QIcon& icon, qreal devicePixelRatio);

}  // namespace resources
