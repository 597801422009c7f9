// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/filled_circle.h"

#include <QPainter>

namespace windows {

// Paints an antialiased, outline-free ellipse over its whole rectangle, round only when width and
// height are equal, and lets mouse events through to what lies beneath.
FilledCircle::FilledCircle(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FilledCircle::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawEllipse(QRectF(rect()));
}

}  // namespace windows
