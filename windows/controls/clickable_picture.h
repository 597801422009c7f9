// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace windows {

/// A picture control that reports clicks: a press and release of the left button inside it,
/// as a button counts a click.
class ClickablePicture final : public QLabel {
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr);

    /// Clicks it as the mouse does: for the keyboard and for screen readers.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

}  // namespace windows
