#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the program on the folder it was called from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
# Only the program and what `cmake --install build` copies beside it: the tests and benchmarks are
# built by tools/test.sh.
(cd "$root" && bash tools/build.sh normal installed_files)
exec "$root/build/windows/zurario"
