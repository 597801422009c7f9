// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "windows/program_end.h"

/// QTEST_MAIN for the window tests, which also run on X11 and Wayland displays: the test object
/// (and with it every window and temporary folder it made) is destroyed, then the process ends
/// as the program does, without the display connection's teardown that can hang on Wayland.
#define ZURARIO_WINDOW_TEST_MAIN(TestObject)                     \
    int main(int argc, char* argv[]) {                           \
        QTest::Internal::callInitMain<TestObject>();             \
        QApplication app(argc, argv);                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);                 \
        auto test = std::make_unique<TestObject>();              \
        QTEST_SET_MAIN_SOURCE_PATH                               \
        const int status = QTest::qExec(test.get(), argc, argv); \
        test.reset();                                            \
        windows::endProcess(status);                             \
    }
