// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace picture_maker {

/// The help window's picture of the main window: `client`, a grab of the main window's client
/// area (498 x 371), set in a drawn window frame with a caption bar carrying `icon` and
/// `caption`, 504 x 391 in all, as the window looks on a desktop. Throws std::runtime_error
/// when `client` is not the main window's size, as the picture would then misrepresent it. At
/// `scale` 2, `client` is a grab at twice the density and the picture is twice the size.
QImage drawWindowPicture(QImage client, QImage icon, const QString& caption,
                         const QString& captionFamily, int scale = 1);

}  // namespace picture_maker
