// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

namespace windows {

/// A frame control: an etched line round its rectangle with the caption set into the top line,
/// near its left end, so that the controls it holds sit inside the line at their own places
/// (the style's group box puts the caption above the line and the line lower down). Without a
/// caption the line is closed.
class CaptionFrame final : public QGroupBox {
    Q_OBJECT
public:
    explicit CaptionFrame(QWidget* parent = nullptr);

    /// Where the top line runs: through the middle of the caption's text.
    int topLineY() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace windows
