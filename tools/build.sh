#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one build folder, everything or the targets named:
#   tools/build.sh [normal|sanitize] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
shift || true
case "$kind" in
    normal)   dir=build;          flags=(-DZURARIO_GUI=ON) ;;
    sanitize) dir=build-sanitize; flags=(-DZURARIO_GUI=ON -DZURARIO_SANITIZE=ON -DZURARIO_BENCH=OFF) ;;
    *) echo "usage: tools/build.sh [normal|sanitize] [TARGET...]" >&2; exit 2 ;;
esac
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" "${targets[@]}"
