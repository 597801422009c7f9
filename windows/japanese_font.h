#pragma once

#include <QFont>
#include <QString>

namespace windows {

/// The family the window's labels ask for.
inline const QString kLabelFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

/// Maps the labels' font family onto the installed Japanese gothic (IPA P Gothic, else any
/// installed Japanese face), so captions render as Japanese and not as boxes. Call once after
/// the application object exists.
void installJapaneseFontSubstitutes();

/// The labels' font at `pointSize`, bold or not.
QFont labelFont(qreal pointSize, bool bold = false);

}  // namespace windows
