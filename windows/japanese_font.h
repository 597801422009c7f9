#pragma once

#include <QFont>
#include <QString>

namespace windows {

/// The family the window's labels ask for.
inline const QString kLabelFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

/// Maps the labels' font family onto an installed Japanese gothic (IPA P Gothic first), so
/// captions render as Japanese and not as boxes; with none of them installed, the system's own
/// font matching picks a face for the Japanese text. Call once after
/// the application object exists.
void installJapaneseFontSubstitutes();

/// The labels' font at `pointSize`, bold or not.
QFont labelFont(qreal pointSize, bool bold = false);

}  // namespace windows
