// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/scaled_icons.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "resources/resource_paths.h"

namespace resources {

namespace {

/// The drawing at `path` with a ratio of 1: Qt gives a file named "@2x" a ratio of 2 of its own,
/// which would make a 64 x 64 drawing count as a 32 x 32 one.
///
/// The format is named by the file's suffix and not guessed: guessing makes Qt load every image
/// plug-in installed (GIF, ICO, JPEG and their libraries) just to ask each whether it reads the
/// file, which triples what the first picture costs before the window can show.
QPixmap load(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    image.setDevicePixelRatio(1);
    return QPixmap::fromImage(image);
}

}  // namespace

IconDrawings::IconDrawings(std::initializer_list<Drawing> drawings) : m_drawings(drawings) {}

QIcon IconDrawings::windowIcon() const {
    QIcon icon;
    for (const Drawing& drawing : m_drawings) {
        if (drawing.size <= 2 * kIconSize.width()) {
            icon.addPixmap(load(drawing.path));
        }
    }
    return icon;
}

QPixmap IconDrawings::picture(qreal devicePixelRatio) const {
    const int wanted =
        devicePixelRatio > 1 ? qRound(kIconSize.width() * devicePixelRatio) : kIconSize.width();
    // The smallest drawing that is large enough, else the largest there is.
    const Drawing* chosen = nullptr;
    for (const Drawing& drawing : m_drawings) {
        const bool better =
            chosen == nullptr ||
            (chosen->size < wanted ? drawing.size > chosen->size
                                   : drawing.size >= wanted && drawing.size < chosen->size);
        if (better) {
            chosen = &drawing;
        }
    }
    if (chosen == nullptr) {
        return {};
    }
    QPixmap picture = load(chosen->path);
    if (picture.width() != wanted) {
        picture = picture.scaled(wanted, wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(static_cast<qreal>(wanted) / kIconSize.width());
    return picture;
}

IconDrawings programIcon() {
    return {
        {32, kProgramIcon}, {64, kProgramIcon2x}, {128, kProgramIcon128}, {256, kProgramIcon256}};
}

IconDrawings helpIcon() {
    return {{32, kHelpIcon}, {64, kHelpIcon2x}, {128, kHelpIcon128}, {256, kHelpIcon256}};
}

IconDrawings smileyIcon() {
    return {{32, kSmiley}, {64, kSmiley2x}};
}

IconDrawings pointingHandIcon() {
    return {{32, kPointingHand}, {64, kPointingHand2x}};
}

}  // namespace resources
