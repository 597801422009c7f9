// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/pointing_hand.h"

#include <QGuiApplication>
#include <QPixmap>

#include "resources/scaled_icons.h"

namespace resources {

namespace {

// Builds the hand cursor and converts its hot spot between logical and device pixels. Both
// functions consult the same platform check, so the point given to QCursor and the one read back
// agree.
bool hotSpotIsInDevicePixels() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

QCursor pointingHandCursor(qreal devicePixelRatio) {
    const QPixmap hand = pointingHandIcon().picture(devicePixelRatio);
    // At a ratio of 2 on xcb the fingertip (6, 0) becomes (12, 0).
    const QPoint hotSpot = hotSpotIsInDevicePixels()
                               ? (QPointF(kPointingHandHotSpot) * hand.devicePixelRatio()).toPoint()
                               : kPointingHandHotSpot;
    return QCursor(hand, hotSpot.x(), hotSpot.y());
}

QPoint hotSpotInDevicePixels(const QCursor& cursor) {
    if (hotSpotIsInDevicePixels()) {
        return cursor.hotSpot();
    }
    return (QPointF(cursor.hotSpot()) * cursor.pixmap().devicePixelRatio()).toPoint();
}

}  // namespace resources
