// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

#include "tests/support/must_run.h"

/// QSKIP, or QFAIL where skips are failures (a skipped Qt test counts as passed otherwise).
#define ZURARIO_QSKIP(message)                                                     \
    do {                                                                           \
        if (::test_support::skipsAreFailures()) {                                  \
            QFAIL(qPrintable(QStringLiteral("could not run (skips fail here): ") + \
                             QString(message)));                                   \
        }                                                                          \
        QSKIP(qPrintable(QString(message)));                                       \
    } while (false)
