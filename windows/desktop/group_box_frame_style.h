// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace windows {

/// The program's style, changed in one thing that only its speed shows: the frame of a group
/// box. Qt 6.4's Fusion draws it from a picture in Qt's resources, read by name with its format
/// left to be guessed; the guess makes Qt load every image plug-in installed (GIF, ICO, JPEG and
/// their libraries) in the middle of the main window's first paint. Here the picture is read
/// once as the PNG it is, and the frame drawn from it just as Fusion draws it. Any other style,
/// or another version of Fusion, is left to draw its own frames.
class GroupBoxFrameStyle final : public QProxyStyle {
public:
    /// Wraps a new instance of the style named `baseStyle` (QStyleFactory's names).
    explicit GroupBoxFrameStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    QPixmap m_frame;  ///< null when the base style draws the frame itself
};

/// Makes the application's style a GroupBoxFrameStyle over the one it has now.
void useGroupBoxFrameStyle();

}  // namespace windows
