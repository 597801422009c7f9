// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/smiley_picture.h"

#include <QPen>

#include "tools/picture_maker/vector_drawing.h"

namespace picture_maker {

namespace {

constexpr QPointF kCentre(16, 16);
const QColor kYellow(255, 255, 0);

}  // namespace

QImage drawSmiley(int size) {
    GridCanvas canvas(size);
    QPainter& painter = canvas.painter;

    // The icon's outline ring runs through columns 1 and 30: a circle through their centres.
    fillOutlined(painter, ellipse(kCentre.x(), kCentre.y(), 14.5, 14.5), kYellow, 1);

    // The glint on the upper left, an arc inside the rim.
    QPainterPath glint;
    glint.arcMoveTo(QRectF(kCentre - QPointF(11.5, 11.5), QSizeF(23, 23)), 117);
    glint.arcTo(QRectF(kCentre - QPointF(11.5, 11.5), QSizeF(23, 23)), 117, 22);
    painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(glint);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(ellipse(11, 12, 2, 3));
    painter.drawPath(ellipse(21, 12, 2, 3));

    // The smile: from the corners in columns 8 and 23 down to rows 23 and 24 in the middle.
    QPainterPath smile;
    smile.moveTo(9, 20.6);
    smile.quadTo(16, 27.6, 23, 20.6);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smile);

    painter.end();
    return canvas.picture;
}

}  // namespace picture_maker
