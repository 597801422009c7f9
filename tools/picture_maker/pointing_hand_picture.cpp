// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/pointing_hand_picture.h"

#include <QPolygonF>

#include "tools/picture_maker/vector_drawing.h"

namespace picture_maker {

namespace {

// The outline runs through the centres of the icon's outline pixels, so it is one grid unit wide.
constexpr qreal kOutline = 1;
// Where the palm begins: above it the fingers are drawn apart, below it the hand is one shape.
constexpr qreal kKnuckles = 10;

/// The raised index finger and the three bent ones beside it, left to right.
QList<QPainterPath> fingers() {
    return {
        roundedRect(QRectF(5.5, 0.5, 3, 13), 1.5),
        roundedRect(QRectF(8.5, 5.5, 3, 8), 1.5),
        roundedRect(QRectF(11.5, 6.5, 3, 7), 1.5),
        roundedRect(QRectF(14.5, 7.5, 2, 6), 1),
    };
}

/// The palm with the thumb sticking out to the left, below the knuckles.
QPainterPath palm() {
    QPainterPath path;
    path.addPolygon(QPolygonF({
        {5.5, 9},     {16.5, 9},    {16.5, 14.5}, {15.5, 15.5}, {15.5, 16.5},
        {14.5, 17.5}, {14.5, 20.5}, {4.5, 20.5},  {4.5, 18.5},  {3.5, 17.5},
        {3.5, 16.5},  {2.5, 15.5},  {2.5, 14.5},  {1.5, 13.5},  {1.5, 12.5},
        {0.5, 11.5},  {0.5, 10.5},  {1.5, 9.5},   {3.5, 9.5},   {5.5, 11.5},
    }));
    path.closeSubpath();
    return path;
}

}  // namespace

QImage drawPointingHand(int size) {
    GridCanvas canvas(size);
    QPainter& painter = canvas.painter;

    QPainterPath hand = palm();
    for (const QPainterPath& finger : fingers()) {
        hand = hand.united(finger);
    }
    fillOutlined(painter, hand, Qt::white, kOutline);

    // The lines between the fingers, down to the knuckles.
    painter.save();
    painter.setClipRect(QRectF(0, 0, kGrid, kKnuckles));
    for (const QPainterPath& finger : fingers()) {
        fillOutlined(painter, finger, Qt::transparent, kOutline);
    }
    painter.restore();

    painter.end();
    return canvas.picture;
}

}  // namespace picture_maker
