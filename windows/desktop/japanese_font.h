// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace windows {

/// The family the window's labels ask for.
inline const QString kLabelFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

/// Maps the labels' font family onto the installed Japanese gothics (IPA P Gothic first), for
/// any font that names the family. Call once after the application object exists.
void installJapaneseFontSubstitutes();

/// The face the labels are drawn in: the labels' family when a face of that name is installed,
/// else the first of its substitutes that is; with none of them, the family itself, and the
/// system's own font matching picks a face for the Japanese text. Looked up once.
const QString& labelFontFace();

/// The labels' font at `pointSize`, bold or not, in labelFontFace().
QFont labelFont(qreal pointSize, bool bold = false);

/// A window's font, for its controls that set none: the labels' face at the Japanese desktop's
/// default size, 9 points.
QFont windowFont();

}  // namespace windows
