#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files dragged from a file manager and dropped on the program's window through the X
# drag-and-drop protocol: the window moves to their folder with exactly them selected, which a
# numbering typed into it then shows, numbering those two, in the file list's order. One of them
# has a name that is not UTF-8. Runs the program on a virtual X display of its own.
#
#   file_drop_test.sh PROGRAM X11_DROP X11_KEYS
set -euo pipefail

# On the display: the program started in one folder, two photos of another dropped on it, and
# a numbering given: a click in the extension's box, x typed, a click on 実行. The start value is
# 1 and 古いファイルを残す is ticked, so the dropped photos are copied to 1.x and 2.x. Prints
# "numbered" when both came, or what went wrong.
on_display() {
    mkfifo "$work/events"
    exec 3<>"$work/events"
    inotifywait -m -e create -e moved_to --format '%f' "$photos/" >&3 2>&3 &
    local watcher=$!
    local line
    while read -r -t 30 line <&3; do
        [ "$line" != "Watches established." ] || break
    done
    (cd "$work/start" && exec "$program" </dev/null 2>"$work/program.err") &
    local started=$!
    # Where the extension's box and 実行 are in the window, in logical pixels (the window's
    # table puts them at twips 3300,4582 and 4492,4927 of its client area).
    local numbering=(click:220,305 x click:299,328)
    if ! "$x11_drop" ズラリオ "$photos/IMG_0003.jpg" "$photos/$odd" 2>"$work/drop.err"; then
        echo "the drop was not taken: $(cat "$work/drop.err")"
    elif ! "$x11_keys" ズラリオ "${numbering[@]}" 2>"$work/keys.err"; then
        echo "the keys did not reach the window: $(cat "$work/keys.err")"
    else
        local made=()
        while [ ${#made[@]} -lt 2 ] && read -r -t 60 line <&3; do
            made+=("$line")
        done
        if [ ${#made[@]} -eq 2 ]; then
            echo numbered
        else
            echo "the window numbered nothing (new names: ${made[*]:-none}) $(cat "$work/program.err")"
        fi
    fi
    kill "$watcher" "$started"
}
if [ "${1:-}" = --on-display ]; then
    on_display
    exit 0
fi

program=$(realpath "$1")
x11_drop=$(realpath "$2")
x11_keys=$(realpath "$3")
tools=(xvfb-run inotifywait)
# shellcheck source=../packaging/test_prelude.sh
source "$(dirname "$0")/../packaging/test_prelude.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state
photos="$work/持ち帰った 写真"
mkdir -p "$work/start" "$photos"
echo "start" >"$work/start/IMG_0100.jpg"
# Shift JIS for 写真: a name that is not UTF-8, which the URL carries byte for byte.
odd=$(printf '\x8e\xca\x90\x5e.jpg')
echo "photo odd" >"$photos/$odd"
for n in 1 2 3; do
    echo "photo $n" >"$photos/IMG_000$n.jpg"
done

export work photos odd program x11_drop x11_keys
outcome=$(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb xvfb-run -a bash "$0" --on-display 2>&1 </dev/null) ||
    true
[ "$(tail -n 1 <<<"$outcome")" = numbered ] || fail "a drop of two photos on the window: $outcome"
# The list's order puts IMG_0003.jpg before the Shift JIS name.
[ "$(cat "$photos/1.x" 2>/dev/null)" = "photo 3" ] && [ "$(cat "$photos/2.x" 2>/dev/null)" = "photo odd" ] ||
    fail "the window numbered other files than the two dropped: $(ls "$photos")"
[ ! -e "$photos/3.x" ] && [ ! -e "$work/start/1.x" ] || fail "the window numbered files that were not dropped"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "files dropped on the window are selected in their folder"
