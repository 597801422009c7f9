// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <array>

namespace browser {

namespace {

constexpr int kSize = 16;

const QColor kOutline(0x5a, 0x46, 0x00);
const QColor kYellow(0xff, 0xd8, 0x4a);
const QColor kLight(0xff, 0xf2, 0xa8);
const QColor kShade(0xc8, 0x96, 0x18);
const QColor kInside(0xd9, 0xa9, 0x2a);

/// Lines are drawn through pixel centres (whole number + 0.5) one logical pixel wide, so at any
/// whole scale they cover whole device pixels and stay sharp.
QPen outlinePen() {
    QPen pen(kOutline, 1.0);
    pen.setJoinStyle(Qt::SvgMiterJoin);
    // Square corners stay square; sharp ones are cut off so that they do not poke out.
    pen.setMiterLimit(1.5);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void drawClosed(QPainter& painter) {
    // The back with its tab on the left, then the front filling the rest.
    const std::array<QPointF, 7> body = {QPointF(1.5, 13.5), QPointF(1.5, 3.5), QPointF(2.5, 2.5),
                                         QPointF(6.5, 2.5),  QPointF(7.5, 3.5), QPointF(14.5, 3.5),
                                         QPointF(14.5, 13.5)};
    painter.setPen(outlinePen());
    painter.setBrush(kYellow);
    painter.drawPolygon(body.data(), int(body.size()));
    // Light along the top and left of the front, shade along its bottom and right: the raised
    // look of the classic folder list.
    painter.setPen(QPen(kLight, 1.0));
    painter.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
    painter.drawLine(QPointF(2.5, 4.5), QPointF(2.5, 12.5));
    painter.setPen(QPen(kShade, 1.0));
    painter.drawLine(QPointF(3.5, 12.5), QPointF(13.5, 12.5));
    painter.drawLine(QPointF(13.5, 5.5), QPointF(13.5, 12.5));
}

void drawOpen(QPainter& painter) {
    // The back, darker as the inside of an open folder is, with the front flap tipped forward
    // over its lower part.
    const std::array<QPointF, 7> back = {QPointF(1.5, 13.5), QPointF(1.5, 3.5), QPointF(2.5, 2.5),
                                         QPointF(6.5, 2.5),  QPointF(7.5, 3.5), QPointF(12.5, 3.5),
                                         QPointF(12.5, 6.5)};
    const std::array<QPointF, 4> flap = {QPointF(1.5, 13.5), QPointF(4.5, 7.5), QPointF(15.5, 7.5),
                                         QPointF(12.5, 13.5)};
    painter.setPen(outlinePen());
    painter.setBrush(kInside);
    painter.drawPolygon(back.data(), int(back.size()));
    painter.setBrush(kYellow);
    painter.drawPolygon(flap.data(), int(flap.size()));
    painter.setPen(QPen(kLight, 1.0));
    painter.drawLine(QPointF(5.5, 8.5), QPointF(13.5, 8.5));
}

}  // namespace

QImage drawFolder(FolderLook look, int scale) {
    QImage image(kSize * scale, kSize * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Square edges need no smoothing; at 2x and above the slanted edge of the flap gains it.
    painter.setRenderHint(QPainter::Antialiasing, scale > 1);
    painter.scale(scale, scale);
    if (look == FolderLook::Open) {
        drawOpen(painter);
    } else {
        drawClosed(painter);
    }
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

QIcon folderIcon(FolderLook look) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        icon.addPixmap(QPixmap::fromImage(drawFolder(look, scale)));
    }
    return icon;
}

}  // namespace browser
