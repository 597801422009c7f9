#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The folders depend on each other one way only: windows -> browser -> platform -> engine,
# windows -> engine, resources below windows. A folder includes only from itself and from the
# folders it may depend on; engine/ and platform/ include no Qt at all. Every file, the tests'
# and benchmarks' own helpers too, includes the project's headers one way: by their path from
# the top folder.
#   include_arrows_test.sh SOURCE_FOLDER
set -euo pipefail
cd "$1"

declare -A allowed=(
    [engine]="engine"
    [platform]="platform engine"
    [browser]="browser platform engine"
    [resources]="resources"
    [windows]="windows browser platform engine resources"
)
failures=0
for folder in "${!allowed[@]}"; do
    while IFS=: read -r file line text; do
        target=${text#*\"}
        target=${target%%/*}
        case " ${allowed[$folder]} " in
            *" $target "*) ;;
            *) echo "FAIL: $file:$line includes from $target/, which $folder/ may not use"
               failures=$((failures + 1)) ;;
        esac
    done < <(grep -n -E '^#include "[a-z_]+/' -r "$folder" --include='*.h' --include='*.cpp' || true)
done
for folder in engine platform; do
    if grep -n -r -E '^#include <Q' "$folder" --include='*.h' --include='*.cpp'; then
        echo "FAIL: $folder/ includes Qt above"
        failures=$((failures + 1))
    fi
done
while IFS=: read -r file line text; do
    target=${text#*\"}
    target=${target%\"*}
    if [ "${target%.moc}" = "$target" ] && [ ! -f "$target" ]; then
        echo "FAIL: $file:$line includes \"$target\", not a path from the top folder"
        failures=$((failures + 1))
    fi
done < <(grep -n -E '^#include "' -r engine platform browser resources windows tests bench tools \
             --include='*.h' --include='*.cpp' || true)
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "include arrows: every folder includes only from below it, each header by its path"
