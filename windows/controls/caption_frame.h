// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QGroupBox>
#include <optional>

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

    /// How wide the caption may be: from where it starts to as far from the right end.
    int captionRoom() const;
    /// The caption's font; until set, the frame's own. The controls in the frame keep theirs.
    QFont captionFont() const;
    void setCaptionFont(const QFont& font);
    /// The caption's place in the frame.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QFont> m_captionFont;
};

}  // namespace windows
