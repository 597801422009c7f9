// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QToolButton;

namespace windows {

/// A tool window's caption bar drawn by the window itself, for Wayland, where the window's
/// frame is the program's to draw and Qt's own frame gives every window minimise and maximise
/// buttons: the window's title and a close button, nothing else. Dragging it moves the window,
/// as the compositor moves it. Place it across the top of a frameless window.
class ToolCaption final : public QWidget {
    Q_OBJECT
public:
    explicit ToolCaption(QWidget* window);

    /// Its height, in logical pixels.
    static constexpr int kHeight = 22;

    QToolButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_close;
};

}  // namespace windows
