#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The folders depend on each other one way only: windows -> browser -> platform -> engine,
# windows -> engine, resources below windows; inside windows/, its top -> pass -> desktop ->
# controls. A folder includes only from itself and from the folders it may depend on; engine/
# and platform/ include no Qt at all. Every file, the tests' and benchmarks' own helpers too,
# includes the project's headers one way: by their path from the top folder.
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
# windows/ keeps its windows and the program's start at the top and the rest in rooms: the pass
# as the windows show it, the small controls, the desktop's conventions. The windows use every
# room; a room uses only those below it, and the pass the program's message box.
declare -A rooms=(
    [windows/controls]="windows/controls"
    [windows/desktop]="windows/desktop windows/controls"
    [windows/pass]="windows/pass windows/desktop windows/controls windows/qt_message_box.h"
)
for room in "${!rooms[@]}"; do
    [ -d "$room" ] || { echo "FAIL: no folder $room"; failures=$((failures + 1)); continue; }
    while IFS=: read -r file line text; do
        target=${text#*\"}
        target=${target%\"*}
        ok=false
        for allowed_room in ${rooms[$room]}; do
            case "$target" in
                "$allowed_room" | "$allowed_room"/*) ok=true ;;
            esac
        done
        if ! $ok; then
            echo "FAIL: $file:$line includes $target, which $room/ may not use"
            failures=$((failures + 1))
        fi
    done < <(grep -n -E '^#include "windows/' -r "$room" --include='*.h' --include='*.cpp' || true)
done
for file in $(find windows -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp' | sort); do
    case "$file" in
        windows/controls/* | windows/desktop/* | windows/pass/*) ;;
        *) echo "FAIL: $file is in no room of windows/"
           failures=$((failures + 1)) ;;
    esac
done
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "include arrows: every folder includes only from below it, each header by its path"
