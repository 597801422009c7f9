// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace picture_maker {

/// The help window's picture of the operating procedure: the heading and the five numbered
/// steps in Japanese, black on white, 213 x 481, drawn in `family` at the largest size at which
/// everything fits. Throws std::runtime_error when the text cannot fit or the family is missing,
/// so a picture with clipped text or boxes for glyphs is never written. At `scale` 2 it is the
/// same drawing at twice the size, for denser screens.
QImage drawStepsPicture(const QString& family, int scale = 1);

}  // namespace picture_maker
