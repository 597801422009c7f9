// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/tool_caption.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace windows {

namespace {

// Draws a strip with the window's title and a close button, and starts a window move when the
// strip is pressed. The constructor takes the window's width once; after that, each resize of the
// strip puts the button back at its right end, and painting uses the button's left edge as the
// limit for the title.
constexpr int kTextIndent = 8;

}  // namespace

ToolCaption::ToolCaption(QWidget* window) : QWidget(window), m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("caption"));
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAccessibleName(QStringLiteral("閉じる"));
    m_close->setToolTip(QStringLiteral("閉じる"));
    connect(m_close, &QToolButton::clicked, window, &QWidget::close);
    setGeometry(0, 0, window->width(), kHeight);
}

void ToolCaption::resizeEvent(QResizeEvent* /*event*/) {
    // At a width of 200 and kHeight 22, the button is 20 by 20 at (178, 1).
    m_close->setGeometry(width() - kHeight, 1, kHeight - 2, kHeight - 2);
}

void ToolCaption::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect().adjusted(1, 1, -1, 0), palette().color(QPalette::Window).darker(112));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    painter.setPen(palette().color(QPalette::WindowText));
    // With the button at x 178 the title gets 170 pixels, from 8 up to the button, and is elided
    // beyond that.
    const QRect text(kTextIndent, 0, m_close->x() - kTextIndent, height());
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void ToolCaption::mousePressEvent(QMouseEvent* event) {
    // windowHandle is null until the window has a native window behind it.
    if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
        window()->windowHandle()->startSystemMove();
    }
}

}  // namespace windows
