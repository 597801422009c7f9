#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and the start-up benchmark (Release), then runs it on a virtual X display:
#   bench/startup_bench.sh [RUNS [OTHER_BUILD...]]   (other builds of the program, timed in the same turns)
# The build folder is build-bench, as for the other benchmarks, unless ZURARIO_BUILD_DIR names one
# (built then as it was configured).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${ZURARIO_BUILD_DIR:-}" ]; then
    dir=$ZURARIO_BUILD_DIR
    cmake -S "$root" -B "$dir" -G Ninja >/dev/null
else
    dir=$root/build-bench
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZURARIO_SANITIZE=OFF >/dev/null
fi
cmake --build "$dir" --target zurario startup_peer startup_bench >/dev/null
# The program reads its state folder at start: one of the run's own, never the user's.
state=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench-state.XXXXXX")
trap 'rm -rf "$state"' EXIT
XDG_STATE_HOME=$state xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/bench/startup_bench" "$@"
