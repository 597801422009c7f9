// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/vector_drawing.h"

#include <QPainterPathStroker>
#include <QPen>

namespace picture_maker {

// Supplies a canvas and path helpers for drawing in grid units at whatever pixel size is asked
// for. The canvas's painter carries the scale, so coordinates and pen widths grow together: at
// size 64 one unit covers two pixels. Paths from the helpers are painted through fillOutlined.
GridCanvas::GridCanvas(int size) : picture(size, size, QImage::Format_ARGB32_Premultiplied) {
    picture.fill(Qt::transparent);
    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kGrid, size / kGrid);
}

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath thickLine(const QPainterPath& centre, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre);
}

// The pen is centred on the path, so half of `outline` falls outside the shape.
void fillOutlined(QPainter& painter, const QPainterPath& shape, const QColor& fill, qreal outline) {
    painter.setPen(QPen(Qt::black, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(shape);
}

}  // namespace picture_maker
