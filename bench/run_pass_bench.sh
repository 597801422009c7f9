#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the renaming-pass benchmark (Release) and runs it on the work disk and on a tmpfs:
#   bench/run_pass_bench.sh [build folder] [runs] [small|renumber|large|literal|record|memory ...]
# It needs about 3 GiB free on each file system it runs on, and Debian's mmv and rename.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
runs=${2:-5}
shift $(($# < 2 ? $# : 2))
for peer in mmv rename; do
    command -v "$peer" >/dev/null || { echo "run_pass_bench: $peer is missing (bash tools/setup.sh)" >&2; exit 1; }
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZURARIO_SANITIZE=OFF >/dev/null
cmake --build "$dir" --target pass_bench >/dev/null
echo "Peers: $(cp --version | head -1); mmv $(dpkg-query -W -f '${Version}' mmv); rename $(dpkg-query -W -f '${Version}' rename); kernel $(uname -r)"
for folder in "${TMPDIR:-/tmp}" /dev/shm; do
    [ -d "$folder" ] && [ -w "$folder" ] || continue
    [ "$folder" = /dev/shm ] && [ "$(stat -f -c %T "$folder")" != tmpfs ] && continue
    echo
    echo "== $folder: $(stat -f -c %T "$folder")"
    "$dir/bench/pass_bench" "$folder" "$runs" "$@"
done
