// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>

#include "tests/support/private_state_home.h"

/// QTEST_MAIN, in a state home of the program's own (PrivateStateHome): the one main() of the
/// Qt Test programs but the window tests that also run on a display (window_test_main.h).
#define ZURARIO_QTEST_MAIN(TestObject)                     \
    int main(int argc, char* argv[]) {                     \
        const testing_support::PrivateStateHome stateHome; \
        QTest::Internal::callInitMain<TestObject>();       \
        QApplication app(argc, argv);                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);           \
        TestObject test;                                   \
        QTEST_SET_MAIN_SOURCE_PATH                         \
        return QTest::qExec(&test, argc, argv);            \
    }
