#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmark of the pass through the main window's button (Release) and runs it on the
# work disk and on a tmpfs, offscreen:
#   bench/button_bench.sh [build folder] [runs] [kept|moved|renumber|many|large ...]
# It needs about 2 GiB free on each file system, and Debian's mmv and rename.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
runs=${2:-5}
shift $(($# < 2 ? $# : 2))
for peer in mmv rename; do
    command -v "$peer" >/dev/null || { echo "button_bench: $peer is missing (bash tools/setup.sh)" >&2; exit 1; }
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZURARIO_SANITIZE=OFF >/dev/null
cmake --build "$dir" --target button_bench >/dev/null
# The window keeps the pass's record in the state folder: one of the run's own, never the user's,
# so that a run cut short leaves no record for the program to offer to recover.
state=$(mktemp -d "${TMPDIR:-/tmp}/button-bench-state.XXXXXX")
trap 'rm -rf "$state"' EXIT
export XDG_STATE_HOME=$state
echo "Peers: $(cp --version | head -1); mmv $(dpkg-query -W -f '${Version}' mmv); rename $(dpkg-query -W -f '${Version}' rename); kernel $(uname -r)"
for folder in "${TMPDIR:-/tmp}" /dev/shm; do
    [ -d "$folder" ] && [ -w "$folder" ] || continue
    [ "$folder" = /dev/shm ] && [ "$(stat -f -c %T "$folder")" != tmpfs ] && continue
    echo
    echo "== $folder: $(stat -f -c %T "$folder")"
    # Without the offscreen platform's notes on window sizes.
    QT_QPA_PLATFORM=offscreen "$dir/bench/button_bench" "$folder" "$runs" "$@" 2>&1 |
        grep -v 'propagateSizeHints\|XDG_RUNTIME_DIR'
done
