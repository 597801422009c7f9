// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <initializer_list>

/// The icons with every size they are drawn at, and the one picture of an icon that suits a
/// screen. All of these need a QGuiApplication.
namespace resources {

/// The size, in logical pixels, at which the windows show an icon as a picture.
inline constexpr QSize kIconSize{32, 32};

/// One icon as it is drawn: the hand-drawn 32 x 32 and its larger drawings, each a square of
/// the given size in pixels.
class IconDrawings {
public:
    struct Drawing {
        int size;
        QString path;
    };
    IconDrawings(std::initializer_list<Drawing> drawings);

    /// The icon a window carries: the drawings of kIconSize and of twice that, for the title bar
    /// and the task switcher on an ordinary and on a dense screen. The larger drawings reach the
    /// desktop through the installed icon theme, which the launcher names; handing them to every
    /// window as well would have the window wait at its start for their decoding and for a third
    /// of a megabyte of icon sent to the display server before it can be shown.
    QIcon windowIcon() const;

    /// The icon as a picture of kIconSize logical pixels for a screen of `devicePixelRatio` device
    /// pixels to the logical one. At a ratio of 1 (or less) it is the 32 x 32 hand-drawn icon,
    /// pixel for pixel. Above that it has kIconSize times the ratio in device pixels and carries
    /// the ratio, so it still takes 32 x 32 logical pixels; it is the drawing of that size where
    /// there is one (the 64 x 64 at a ratio of 2), else the smallest larger drawing reduced
    /// smoothly, else the largest drawing enlarged smoothly.
    QPixmap picture(qreal devicePixelRatio) const;

private:
    QList<Drawing> m_drawings;
};

/// The program icon, the elephant, at 32, 64, 128 and 256.
IconDrawings programIcon();

/// The help window's icon, the red book, at 32, 64, 128 and 256.
IconDrawings helpIcon();

/// The About picture, the smiley face, at 32 and 64.
IconDrawings smileyIcon();

/// The pointing hand of the About picture's cursor, at 32 and 64.
IconDrawings pointingHandIcon();

}  // namespace resources
