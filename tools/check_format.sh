#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of the tree is not formatted as .clang-format says; prints what differs.
# Debian 12's clang-format (14) and Debian 13's (19) must both agree, and CI runs both: they
# differ on a lambda passed before other arguments (pass it by name) and on `struct stat st {}`
# (write `= {}`).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every C++ file as .clang-format says"
