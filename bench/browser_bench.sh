#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the file-list benchmark (Release) and runs it offscreen over a folder under /tmp:
#   bench/browser_bench.sh [build folder] [files]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZURARIO_SANITIZE=OFF >/dev/null
cmake --build "$dir" --target browser_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$dir/bench/browser_bench" "${2:-100000}"
