// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace picture_maker {

/// The pictures drawn here are the hand-drawn 32 x 32 icons redrawn as shapes: every shape is laid
/// out on the icon's own 32 x 32 grid, a pixel's centre at (x + 0.5, y + 0.5), so that an outline
/// of width 1 whose path runs through the centres of the icon's outline pixels covers exactly those
/// pixels, and lands on whole pixels again at twice the size.
constexpr qreal kGrid = 32;

/// A transparent `size` x `size` picture and a smoothing painter scaled to the 32 x 32 grid.
/// The painter must end before the picture is used.
struct GridCanvas {
    explicit GridCanvas(int size);
    QImage picture;
    QPainter painter;
};

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry);
QPainterPath roundedRect(const QRectF& rect, qreal radius);

/// A line drawn with a round pen `width` wide, as a filled shape.
QPainterPath thickLine(const QPainterPath& centre, qreal width);

/// Fills `shape` with `fill` and outlines it in black with a round pen `outline` wide.
void fillOutlined(QPainter& painter, const QPainterPath& shape, const QColor& fill, qreal outline);

}  // namespace picture_maker
