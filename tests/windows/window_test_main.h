// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "tests/support/private_state_home.h"
#include "windows/program_end.h"

/// QTEST_MAIN for the window tests, which also run on X11 and Wayland displays, in a state home
/// of the program's own (PrivateStateHome): the test object (and with it every window and
/// temporary folder it made) is destroyed, then the state home, then the process ends as the
/// program does, without the display connection's teardown that can hang on Wayland.
#define ZURARIO_WINDOW_TEST_MAIN(TestObject)                                    \
    int main(int argc, char* argv[]) {                                          \
        auto stateHome = std::make_unique<testing_support::PrivateStateHome>(); \
        QTest::Internal::callInitMain<TestObject>();                            \
        QApplication app(argc, argv);                                           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                \
        auto test = std::make_unique<TestObject>();                             \
        QTEST_SET_MAIN_SOURCE_PATH                                              \
        const int status = QTest::qExec(test.get(), argc, argv);                \
        test.reset();                                                           \
        stateHome.reset();                                                      \
        windows::endProcess(status);                                            \
    }
