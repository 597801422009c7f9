#include "resources/pointing_hand.h"

#include <QPixmap>

#include "resources/resource_paths.h"

namespace resources {

QCursor pointingHandCursor() {
    return QCursor(QPixmap(kPointingHand), kPointingHandHotSpot.x(), kPointingHandHotSpot.y());
}

}  // namespace resources
