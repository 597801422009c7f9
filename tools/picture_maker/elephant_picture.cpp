// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/elephant_picture.h"

#include <algorithm>

#include "tools/picture_maker/vector_drawing.h"

namespace picture_maker {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

QPainterPath legShape(qreal left) {
    return roundedRect(QRectF(left, 19.5, 4, 9.5), 0.8);
}

/// The toenails of the legs in `legs`: a white band across each foot.
void drawToenails(QPainter& painter, const QPainterPath& legs) {
    painter.save();
    painter.setClipPath(legs);
    const QRectF feet = legs.boundingRect();
    painter.fillRect(QRectF(feet.left(), 27.9, feet.width(), 1.2), kWhite);
    painter.restore();
}

}  // namespace

QImage drawElephant(int size) {
    GridCanvas canvas(size);
    QPainter& painter = canvas.painter;
    // 0.8 of a grid pixel, but never under one pixel of the picture, so that the theme's small
    // sizes (22, 24) keep a whole, dark outline.
    const qreal outline = std::max(0.8, kGrid / size);
    const auto fillOutlined = [&painter, outline](const QPainterPath& shape, const QColor& fill) {
        picture_maker::fillOutlined(painter, shape, fill, outline);
    };

    // The legs on the far side, darker, behind everything.
    for (qreal left : {15.0, 24.0}) {
        const QPainterPath leg = legShape(left);
        fillOutlined(leg, kGray);
        drawToenails(painter, leg);
        fillOutlined(leg, Qt::transparent);
    }

    QPainterPath tail;
    tail.moveTo(28.3, 10.5);
    tail.quadTo(30.6, 12.5, 30.3, 15.6);
    fillOutlined(thickLine(tail, 0.9), kBlack);
    fillOutlined(ellipse(30.2, 16.6, 0.9, 1.3), kBlack);

    QPainterPath trunk;
    trunk.moveTo(5, 13);
    trunk.cubicTo(4.6, 18, 4.4, 22.5, 5.4, 24.4);
    trunk.quadTo(6.2, 25.6, 8.2, 25.3);
    const QPainterPath body = ellipse(19.5, 14, 9.5, 8);
    const QPainterPath nearLegs = legShape(11).united(legShape(20));
    const QPainterPath figure =
        body.united(ellipse(8.5, 11, 6, 6.5)).united(thickLine(trunk, 3.6)).united(nearLegs);
    fillOutlined(figure, kSilver);

    // The circus blanket on the back with its fringe, and the near legs' toenails.
    painter.save();
    painter.setClipPath(body);
    painter.fillRect(QRectF(17.5, 5, 11, 6), kRed);
    painter.fillRect(QRectF(17.5, 11, 11, 1), kYellow);
    painter.restore();
    drawToenails(painter, nearLegs);
    fillOutlined(figure, Qt::transparent);

    fillOutlined(ellipse(13.5, 11.5, 4, 6), kGray);

    QPainterPath tusk;
    tusk.moveTo(7.3, 17.3);
    tusk.quadTo(8.6, 18.2, 9.6, 19.9);
    fillOutlined(thickLine(tusk, 1.2), kWhite);

    fillOutlined(ellipse(6.9, 9.6, 1.0, 0.8), kBlack);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWhite);
    painter.drawEllipse(QPointF(6.5, 9.2), 0.35, 0.3);
    painter.end();
    return canvas.picture;
}

}  // namespace picture_maker
