#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test program starts in a state home of its own (tests/support/private_state_home.h), so
# that one run by hand never leaves a record in the home of whoever runs it: its main() is
# test_main's (GoogleTest), ZURARIO_QTEST_MAIN's or ZURARIO_WINDOW_TEST_MAIN's (Qt Test), or one
# of its own that makes a PrivateStateHome first. Only the programs that a test starts, which
# inherit the test's, have a main() without one.
#   test_mains_test.sh SOURCE_FOLDER
set -euo pipefail
cd "$1"
started_by_tests="tests/faults/pass_runner.cpp tests/faults/button_runner.cpp"
started_by_tests+=" tests/packaging/x11_keys.cpp tests/packaging/x11_drop.cpp"
failures=0
while IFS= read -r found; do
    echo "FAIL: $found: GoogleTest's own main(), with no state home of the program's own"
    failures=$((failures + 1))
done < <(grep -n -r -E 'GTest::(gtest_main|Main)\b' tests --include=CMakeLists.txt || true)
while IFS= read -r found; do
    echo "FAIL: $found: Qt's own main(), with no state home of the program's own"
    failures=$((failures + 1))
done < <(grep -n -r -E '^\s*QTEST_(MAIN|GUILESS_MAIN|APPLESS_MAIN)\(' tests \
             --include='*.cpp' --include='*.h' || true)
while IFS= read -r file; do
    case " $started_by_tests " in
        *" $file "*) continue ;;
    esac
    if ! grep -q 'PrivateStateHome' "$file"; then
        echo "FAIL: $file: a main() that makes no PrivateStateHome"
        failures=$((failures + 1))
    fi
done < <(grep -l -r -E '\bint main\(' tests --include='*.cpp' --include='*.h' || true)
[ "$failures" -eq 0 ] && echo "test mains: every test program in a state home of its own"
exit $((failures > 0))
