// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which window has the keyboard focus, on a platform that lets the program ask for it (X11, the
// offscreen platform) and on Wayland, where only the compositor gives it. A headless compositor
// has no keyboard and gives it to no one: there the tests stand in for it when they need a
// window to take keys, and take a window brought up for one in front.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qwindowsysteminterface.h>
#endif

namespace window_activation {

inline bool compositorGivesFocus() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

/// Gives `window` the keyboard focus, as a click on it would; true once it has it.
inline bool activate(QWidget* window) {
    if (compositorGivesFocus()) {
        // From Qt 6.5 on the program cannot make a window active by itself: tell Qt what its
        // platform plugin would tell it when the compositor gave the window the focus.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        QWindowSystemInterface::handleFocusWindowChanged<
            QWindowSystemInterface::SynchronousDelivery>(window->windowHandle(),
                                                         Qt::ActiveWindowFocusReason);
#elif QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), Qt::ActiveWindowFocusReason);
#else
        QApplication::setActiveWindow(window);
#endif
        return QApplication::activeWindow() == window;
    }
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

/// Whether `window` is up in front: the active window where the program can make it so; on
/// Wayland, shown and not minimised, as the compositor then decides the rest.
inline bool isInFront(QWidget* window) {
    if (compositorGivesFocus()) {
        return window->isVisible() && !window->isMinimized();
    }
    return QApplication::activeWindow() == window;
}

}  // namespace window_activation
