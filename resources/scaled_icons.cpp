#include "resources/scaled_icons.h"

#include <initializer_list>
#include <utility>

#include "resources/resource_paths.h"

namespace resources {

namespace {

QIcon iconOf(std::initializer_list<std::pair<int, QString>> drawings) {
    QIcon icon;
    for (const auto& [size, path] : drawings) {
        icon.addFile(path, QSize(size, size));
    }
    return icon;
}

}  // namespace

QIcon programIcon() {
    return iconOf(
        {{32, kProgramIcon}, {64, kProgramIcon2x}, {128, kProgramIcon128}, {256, kProgramIcon256}});
}

QIcon helpIcon() {
    return iconOf({{32, kHelpIcon}, {64, kHelpIcon2x}, {128, kHelpIcon128}, {256, kHelpIcon256}});
}

QIcon smileyIcon() {
    return iconOf({{32, kSmiley}, {64, kSmiley2x}});
}

QIcon pointingHandIcon() {
    return iconOf({{32, kPointingHand}, {64, kPointingHand2x}});
}

QPixmap iconPicture(const QIcon& icon, qreal devicePixelRatio) {
    // Every drawing is asked for at a ratio of 1, at its own size, so that QIcon hands it over
    // as it was drawn; its own choice for fractional ratios takes the drawing below, blurred.
    if (!(devicePixelRatio > 1)) {
        return icon.pixmap(kIconSize, 1.0);
    }
    const int wanted = qRound(kIconSize.width() * devicePixelRatio);
    // The smallest drawing that is large enough, else the largest there is.
    QSize chosen;
    for (const QSize& size : icon.availableSizes()) {
        const bool better = chosen.width() < wanted
                                ? size.width() > chosen.width()
                                : size.width() >= wanted && size.width() < chosen.width();
        if (chosen.isEmpty() || better) {
            chosen = size;
        }
    }
    QPixmap picture = icon.pixmap(chosen, 1.0);
    if (picture.width() != wanted) {
        picture = picture.scaled(wanted, wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(static_cast<qreal>(wanted) / kIconSize.width());
    return picture;
}

}  // namespace resources
