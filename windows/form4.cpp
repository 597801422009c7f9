// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form4.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

#include "resources/scaled_icons.h"
#include "windows/controls/control_table.h"
#include "windows/controls/tool_caption.h"
#include "windows/controls/twips.h"
#include "windows/desktop/accessible_roles.h"
#include "windows/desktop/caption_fit.h"
#include "windows/desktop/japanese_font.h"
#include "windows/desktop/screen_pictures.h"
#include "windows/desktop/x11_task_bar.h"
#include "windows/form4_layout.h"

namespace windows {

namespace {

constexpr QPoint kWindowPosition(fromTwips(1140), fromTwips(1515));
// The outer size less a tool window's thin frame and small caption: the OK button's right and
// bottom edges keep the original's margins.
constexpr QSize kClientSize(302, 115);
constexpr qreal kLabel1PointSize = 12;

// Qt's frame on Wayland gives every window minimise and maximise buttons; this window draws
// its own caption there instead.
bool drawsOwnCaption() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

Form4::Form4(QWidget* parent)
    : QWidget(parent, drawsOwnCaption() ? Qt::Tool | Qt::FramelessWindowHint
                                        : Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowCloseButtonHint),
      m_ownCaption(drawsOwnCaption()) {
    installAccessibleRoles();
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window would not keep the program alive; this one must, as the program ends only
    // when its last window is closed.
    setAttribute(Qt::WA_QuitOnClose);
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(resources::programIcon().windowIcon());
    setFont(windowFont());
    move(kWindowPosition);
    if (m_ownCaption) {
        new ToolCaption(this);
    }
    setFixedSize(kClientSize + QSize(0, clientOrigin().y()));
    if (auto* caption = findChild<ToolCaption*>()) {
        caption->resize(width(), ToolCaption::kHeight);
    }
    createControls();
    connectEvents();
}

QPoint Form4::clientOrigin() const {
    return QPoint(0, m_ownCaption ? ToolCaption::kHeight : 0);
}

void Form4::createControls() {
    buildControls(
        *this, kForm4Controls,
        [](const ControlRow& entry, QWidget* container) -> QWidget* {
            if (entry.kind == ControlKind::PushButton) {
                return new QPushButton(container);
            }
            auto* label = new QLabel(container);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        },
        clientOrigin());
    m_Image1 = findChild<QLabel*>(QStringLiteral("Image1"));
    m_Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
    m_Command1 = findChild<QPushButton*>(QStringLiteral("Command1"));
    showIconForScreen(m_Image1, resources::programIcon());
    m_Label1->setFont(labelFont(kLabel1PointSize, true));
    fitCaptions(*this);
    // The only control that takes the focus: Enter or Space presses it at once.
    m_Command1->setFocus();
}

void Form4::connectEvents() {
    connect(m_Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    // A box with one button answers Enter and Escape as that button, as a dialog box does.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                    QKeySequence(Qt::Key_Escape)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &Form4::Command1_Click);
    }
}

void Form4::showEvent(QShowEvent* event) {
    // Made but not yet mapped: the moment an X11 desktop must learn to keep it off the task bar.
    if (!event->spontaneous()) {
        keepOffTaskBar(windowHandle());
    }
    QWidget::showEvent(event);
}

void Form4::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_ownCaption) {
        // With no frame from the compositor, a thin line keeps the box apart from what is behind.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Form4::Command1_Click() {
    close();
}

}  // namespace windows
