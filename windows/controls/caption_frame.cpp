// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/caption_frame.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>

#include "browser/text_line.h"

namespace windows {

namespace {

// The caption starts this far from the frame's left edge, with this much clear line either side.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

}  // namespace

CaptionFrame::CaptionFrame(QWidget* parent) : QGroupBox(parent) {}

int CaptionFrame::topLineY() const {
    return title().isEmpty() ? 0 : captionRect().height() / 2;
}

int CaptionFrame::captionRoom() const {
    return width() - 2 * kCaptionIndent;
}

QFont CaptionFrame::captionFont() const {
    return m_captionFont.value_or(font());
}

void CaptionFrame::setCaptionFont(const QFont& font) {
    m_captionFont = font;
    update();
}

QRect CaptionFrame::captionRect() const {
    // Tall enough that the caption's line, centred in it, keeps its glyphs' tops in the frame.
    const QFontMetrics metrics(captionFont());
    const int above = browser::inkAboveAscent(captionFont(), title());
    return {kCaptionIndent, 0, metrics.horizontalAdvance(title()), metrics.height() + 2 * above};
}

void CaptionFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect line = rect().adjusted(0, topLineY(), 0, 0);
    // Sunken outer line and raised inner one: the etched frame of a dialog.
    qDrawShadeRect(&painter, line, palette(), true, 1, 0);
    if (title().isEmpty()) {
        return;
    }
    const QRect text = captionRect();
    painter.setFont(captionFont());
    painter.fillRect(text.adjusted(-kCaptionGap, 0, kCaptionGap, 0),
                     palette().brush(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          palette(), isEnabled(), title(), QPalette::WindowText);
}

}  // namespace windows
