#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
for kind in normal sanitize; do
    echo "== $kind build"
    bash tools/build.sh "$kind"
    dir=build; [ "$kind" = sanitize ] && dir=build-sanitize
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
done
