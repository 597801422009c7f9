#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and the start-up benchmark, then runs it on a virtual X display:
#   bench/startup_bench.sh [RUNS [OTHER_BUILD...]]   (other builds of the program, timed in the same turns)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${ZURARIO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --target zurario startup_peer startup_bench
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/bench/startup_bench" "$@"
