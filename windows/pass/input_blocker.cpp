// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/input_blocker.h"

#include <QApplication>
#include <QEvent>

namespace windows {

namespace {

// Watches the events of the whole application and swallows those that are input for a widget of
// one window. The constructor installs the object as a filter on qApp and the destructor takes it
// out, so the blocking lasts as long as the object. Event types not listed here, such as paint and
// timer events, pass through untouched.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputBlocker::InputBlocker(QWidget* window) : m_window(window) {
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    // A destroyed window turns the QPointer null and ends the blocking. The widget test must
    // precede the cast below, because the filter sees events of plain QObjects too.
    if (m_window.isNull() || !isInput(event->type()) || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // A button inside the window yields that window here, whereas a dialog yields itself even when
    // the window is its parent, so dialogs keep their input.
    if (widget->window() != m_window) {
        return false;
    }
    // A close the desktop asked for is refused, not silently lost.
    event->ignore();
    return true;
}

}  // namespace windows
