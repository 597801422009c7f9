#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test in five builds: the normal one, one under
# AddressSanitizer and UndefinedBehaviorSanitizer, CMake's Release build (GCC optimises further,
# and warns differently), one made with clang, and engine/ and platform/ alone, as a machine
# without Qt builds them (see tools/build.sh).
#   tools/test.sh [normal|sanitize|release|clang|core]...   only the builds named
set -euo pipefail
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(normal sanitize release clang core)
cd "$(dirname "$0")/.."
bash tools/setup.sh
echo "== format"
bash tools/check_format.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
for kind in "${kinds[@]}"; do
    echo "== $kind build"
    bash tools/build.sh "$kind"
    dir=build; [ "$kind" != normal ] && dir=build-$kind
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
done
