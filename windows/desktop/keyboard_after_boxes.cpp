// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/keyboard_after_boxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace windows {

namespace {

// The focus mark as after a Tab. Qt takes it away as the window is activated (and at a click),
// so it is given once the activation is through.
void markFocus(QWidget* window) {
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
        if (window != nullptr && QApplication::activeWindow() == window) {
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            if (QWidget* focus = window->focusWidget()) {
                focus->update();
            }
        }
    });
}

class FirstActivation final : public QObject {
public:
    explicit FirstActivation(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            markFocus(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

class KeyboardBack final : public QObject {
public:
    explicit KeyboardBack(QWidget& window) : QObject(&window), m_window(&window) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow() && dialog->parentWidget() != nullptr &&
                dialog->parentWidget()->window() == m_window) {
                // Once the box is gone, and only if no other box took its place meanwhile.
                QTimer::singleShot(0, m_window, [window = m_window] {
                    if (window != nullptr && QApplication::activeModalWidget() == nullptr &&
                        window->isVisible() && !window->isMinimized() &&
                        QApplication::activeWindow() != window) {
                        window->activateWindow();
                    }
                    // The box was answered from the keyboard as often as not: the keys go on.
                    if (window != nullptr) {
                        markFocus(window);
                    }
                });
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

void giveKeyboardBackAfterBoxes(QWidget& window) {
    new KeyboardBack(window);
}

void showFocusMarkFromStart(QWidget& window) {
    new FirstActivation(window);
}

}  // namespace windows
