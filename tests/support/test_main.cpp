// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every GoogleTest program of the tests: GoogleTest's own, in a state home of the
// program's own.
#include <gtest/gtest.h>

#include "tests/support/private_state_home.h"

int main(int argc, char** argv) {
    const testing_support::PrivateStateHome stateHome;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
