// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/red_book_picture.h"

#include <QPen>

#include "tools/picture_maker/vector_drawing.h"

namespace picture_maker {

namespace {

// Paints the book in layers from back to front, in grid units: the pages, then the cover with its
// spine and highlight, then the label. Each layer hides part of the one before, so the order of
// the calls matters. All of them share the canvas's painter and leave their pen and brush set, so
// each step sets its own.
constexpr qreal kOutline = 1;
const QColor kRed(255, 0, 0);
const QColor kDarkRed(128, 0, 0);
const QColor kPink(255, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kGray(128, 128, 128);

// Flat caps end the stroke exactly at `from` and `to`.
void line(QPainter& painter, QPointF from, QPointF to, const QColor& colour, qreal width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from, to);
}

/// The block of pages behind the cover, with the edges of the leaves drawn in grey.
void drawPages(QPainter& painter) {
    // The cover ends at 25.5 across and 27.5 down, the pages at 28.5 and 29.5, so a strip stays
    // visible at the right and bottom.
    const QRectF pages(8.5, 4.5, 20, 25);
    fillOutlined(painter, roundedRect(pages, 0.5), Qt::white, kOutline);
    for (qreal y = 6.5; y < 27; y += 2) {
        line(painter, {26, y}, {28, y}, kGray, 0.6);
    }
    for (qreal x = 10.5; x < 25; x += 2) {
        line(painter, {x, 28}, {x, 29}, kGray, 0.6);
    }
}

void drawCover(QPainter& painter) {
    const QPainterPath cover = roundedRect(QRectF(4.5, 2.5, 21, 25), 0.5);
    fillOutlined(painter, cover, kRed, kOutline);

    painter.save();
    // The spine's rectangles start at 4, half a unit outside the cover's edge at 4.5; the clip
    // trims them to its shape.
    painter.setClipPath(cover);
    painter.fillRect(QRectF(4, 2, 4.5, 26), kDarkRed);
    for (qreal top : {6.0, 22.0}) {
        painter.fillRect(QRectF(4, top, 4.5, 2), kYellow);
    }
    painter.restore();
    line(painter, {8.5, 2.5}, {8.5, 27.5}, Qt::black, kOutline);
    // The outline is drawn again over the spine and bands, with a transparent fill that leaves
    // them showing.
    fillOutlined(painter, cover, Qt::transparent, kOutline);

    // The light falling on the cover's top and right edges.
    painter.setPen(QPen(kPink, kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({{10.5, 4.5}, {23.5, 4.5}, {23.5, 16.5}}));
}

/// The title label with two lines of title on it.
void drawLabel(QPainter& painter) {
    fillOutlined(painter, roundedRect(QRectF(11.5, 7.5, 11, 5), 0.3), kYellow, kOutline);
    line(painter, {13, 9.3}, {21, 9.3}, kOlive, 0.8);
    line(painter, {13, 10.8}, {19, 10.8}, kOlive, 0.8);
}

}  // namespace

QImage drawRedBook(int size) {
    GridCanvas canvas(size);
    QPainter& painter = canvas.painter;
    drawPages(painter);
    drawCover(painter);
    drawLabel(painter);
    painter.end();
    return canvas.picture;
}

}  // namespace picture_maker
