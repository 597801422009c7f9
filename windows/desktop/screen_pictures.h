// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include "resources/scaled_icons.h"

class QLabel;
class QWidget;

namespace windows {

/// Calls `apply` with `widget`'s device pixel ratio now, and again whenever the widget is shown
/// or its window comes to another screen and the ratio has changed since: for the pictures and
/// cursors that must be picked for the density of the screen they are on. The watch belongs to
/// `widget` and ends with it.
void followDevicePixelRatio(QWidget* widget, std::function<void(qreal)> apply);

/// Makes `label` show `icon` as a 32 x 32 picture in the pixels of the label's screen
/// (resources::IconDrawings::picture): the hand-drawn icon on an ordinary screen, its larger
/// drawing on a denser one, never a small picture enlarged.
void showIconForScreen(QLabel* label, const resources::IconDrawings& icon);

/// Makes `label` show the picture at `path` in the pixels of the label's screen, at its own size
/// in logical pixels: the picture itself on an ordinary screen, on a denser one the drawing at
/// twice the size (`path2x`), reduced smoothly where the screen has less than twice the density.
void showPictureForScreen(QLabel* label, const QString& path, const QString& path2x);

/// Gives `widget` the pointing-hand mouse cursor drawn for the widget's screen.
void usePointingHandForScreen(QWidget* widget);

}  // namespace windows
