// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace test_support {

/// Whether a test that cannot make its case here must fail rather than skip. CI runs as root on
/// a machine that can mount and change users, so there a skipped case is a case that silently
/// stopped being tested; `.ci/run` sets ZURARIO_SKIPS_FAIL=1.
inline bool skipsAreFailures() {
    const char* value = std::getenv("ZURARIO_SKIPS_FAIL");
    return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
}

}  // namespace test_support

/// Skips the current GoogleTest test, saying why (`reason` is streamed: `"no " << what`), or fails
/// it where skips are failures. Use it in place of GTEST_SKIP() everywhere.
#define ZURARIO_SKIP(reason)                                                                \
    do {                                                                                    \
        std::ostringstream zurarioSkipReason;                                               \
        zurarioSkipReason << reason;                                                        \
        if (::test_support::skipsAreFailures()) {                                           \
            GTEST_FAIL() << "could not run (skips fail here): " << zurarioSkipReason.str(); \
        }                                                                                   \
        GTEST_SKIP() << zurarioSkipReason.str();                                            \
    } while (false)
