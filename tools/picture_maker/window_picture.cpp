// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/window_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <stdexcept>

namespace picture_maker {

namespace {

// Paints a classic desktop window frame around a grab of the main window, working in logical
// pixels. The frame's measures are derived from the outer and client sizes, so changing either
// size moves the caption bar, the buttons and the client area. The grab's size is checked before
// anything is painted; then come the face, the caption bar with its icon, text and buttons, and
// last the grab itself.
constexpr QSize kClientSize(498, 371);
constexpr QSize kOuterSize(504, 391);
// The frame is as thin as the original outer size allows around the client area: a raised edge
// of two pixels, one more of face at the sides, and the caption bar with a line of face under it.
constexpr int kEdge = 2;
// (504 - 498) / 2 = 3 columns on each side.
constexpr int kSide = (kOuterSize.width() - kClientSize.width()) / 2;
// 391 - 371 - 4 = 16 rows; the coloured bar takes 15 of them.
constexpr int kCaptionHeight = kOuterSize.height() - kClientSize.height() - 2 * kEdge;
constexpr QSize kButtonSize(14, 11);
const QColor kFace(192, 192, 192);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDark(0, 0, 0);

/// A raised edge two pixels wide around `rect`, light above and left, dark below and right.
void drawRaisedEdge(QPainter& painter, const QRect& rect) {
    // The fill covers the whole rect, so it has to precede the lines. The light lines stop one
    // pixel short and leave the shared corners to the dark ones; the shadow runs one pixel inside
    // the dark.
    painter.fillRect(rect, kFace);
    painter.setPen(kLight);
    painter.drawLine(rect.topLeft(), rect.topRight() - QPoint(1, 0));
    painter.drawLine(rect.topLeft(), rect.bottomLeft() - QPoint(0, 1));
    painter.setPen(kDark);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.setPen(kShadow);
    painter.drawLine(rect.bottomLeft() + QPoint(1, -1), rect.bottomRight() - QPoint(1, 1));
    painter.drawLine(rect.topRight() + QPoint(-1, 1), rect.bottomRight() - QPoint(1, 1));
}

enum class CaptionButton { Minimise, Maximise, Close };

void drawCaptionButton(QPainter& painter, const QRect& rect, CaptionButton kind) {
    drawRaisedEdge(painter, rect);
    painter.setPen(kDark);
    const QPoint c = rect.center();
    switch (kind) {
        case CaptionButton::Minimise:
            painter.fillRect(QRect(c.x() - 4, c.y() + 2, 6, 2), kDark);
            break;
        case CaptionButton::Maximise:
            // An outline drawn with a pen covers one pixel more than the rect's size, here 9 x 8.
            // The line after it thickens the top edge to two pixels.
            painter.drawRect(QRect(c.x() - 5, c.y() - 4, 8, 7));
            painter.drawLine(c.x() - 5, c.y() - 3, c.x() + 3, c.y() - 3);
            break;
        case CaptionButton::Close:
            // Two passes one pixel apart make each diagonal two pixels wide.
            for (int offset = 0; offset < 2; ++offset) {
                painter.drawLine(c.x() - 4 + offset, c.y() - 3, c.x() + 2 + offset, c.y() + 3);
                painter.drawLine(c.x() + 2 + offset, c.y() - 3, c.x() - 4 + offset, c.y() + 3);
            }
            break;
    }
}

}  // namespace

QImage drawWindowPicture(QImage client, QImage icon, const QString& caption,
                         const QString& captionFamily, int scale) {
    if (client.size() != kClientSize * scale) {
        throw std::runtime_error("the grab of the main window is not 498 x 371 times the scale");
    }
    client.setDevicePixelRatio(scale);
    icon.setDevicePixelRatio(qreal(icon.width()) / 32);
    // Drawn in logical pixels, with `scale` device pixels to each.
    QImage picture(kOuterSize * scale, QImage::Format_RGB32);
    // Has to be set before the painter starts, which then takes coordinates as logical pixels.
    picture.setDevicePixelRatio(scale);
    QPainter painter(&picture);
    drawRaisedEdge(painter, picture.rect());

    const QRect captionBar(kSide, kEdge, kClientSize.width(), kCaptionHeight - 1);
    QLinearGradient gradient(captionBar.topLeft(), captionBar.topRight());
    gradient.setColorAt(0, QColor(0, 0, 128));
    gradient.setColorAt(1, QColor(16, 132, 208));
    painter.fillRect(captionBar, gradient);

    const QRect iconRect(captionBar.left() + 1, captionBar.top(), 15, 15);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(iconRect, icon);

    QFont font(captionFamily);
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(captionBar.adjusted(iconRect.width() + 6, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);

    const int buttonTop = captionBar.top() + (captionBar.height() - kButtonSize.height()) / 2;
    // The bar's right() is its last column, 500, so Close starts at 485 and ends at 498. Maximise
    // starts at 469, two columns clear of Close, and Minimise at 455, touching Maximise.
    const int closeLeft = captionBar.right() - 1 - kButtonSize.width();
    drawCaptionButton(painter, QRect(QPoint(closeLeft, buttonTop), kButtonSize),
                      CaptionButton::Close);
    const int maximiseLeft = closeLeft - 2 - kButtonSize.width();
    drawCaptionButton(painter, QRect(QPoint(maximiseLeft, buttonTop), kButtonSize),
                      CaptionButton::Maximise);
    drawCaptionButton(painter,
                      QRect(QPoint(maximiseLeft - kButtonSize.width(), buttonTop), kButtonSize),
                      CaptionButton::Minimise);

    // The top left is (3, 18); 371 rows from there end at 388, leaving two for the bottom edge.
    painter.drawImage(QPoint(kSide, kEdge + kCaptionHeight), client);
    painter.end();
    return picture;
}

}  // namespace picture_maker
