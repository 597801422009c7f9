#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed desktop entry starts the program as a desktop's launcher does: its TryExec names
# the installed program (a launcher leaves out an entry whose TryExec it cannot find), and
# `gio launch` of the entry on a folder opens the window on that folder, which the program is
# then seen to read; launched on two files of a folder of three, it opens on their folder with
# those two selected, which a numbering typed into the window then shows: it numbers exactly
# them, in the file list's order. Runs on a virtual X display of its own.
#
#   desktop_launch_test.sh BUILD_DIR VERSION
set -euo pipefail

# Ends the program gio started: the one process running the installed executable.
end_program() {
    local entry
    for entry in /proc/[0-9]*; do
        if [ "$(readlink "$entry/exe" 2>/dev/null)" = "$program" ]; then
            kill "${entry#/proc/}"
        fi
    done
}

# On the display: watch the folder, launch the entry on it, and wait for the program to read it.
# Prints "read" when it did, or what went wrong; the program is then ended by its process id.
launch() {
    local events=$work/events
    mkfifo "$events"
    exec 3<>"$events"
    inotifywait -m -e open --format read "$folder/" >&3 2>&3 &
    local watcher=$!
    local line
    while read -r -t 30 line <&3; do
        [ "$line" != "Watches established." ] || break
    done
    if ! gio launch "$desktop" "$folder" 2>"$work/launch.err"; then
        echo "gio launch failed: $(cat "$work/launch.err")"
    elif read -r -t 60 line <&3 && [ "$line" = read ]; then
        echo read
    else
        echo "the program never read the folder"
    fi
    kill "$watcher"
    end_program
}

# On the display: launch the entry on two of the three photos, click the extension's box, type
# x, click 実行, and wait for the two new names. The start value is 1 and 古いファイルを残す is
# ticked, so the chosen photos are copied to 1.x and 2.x. Prints "numbered" when both came, or
# what went wrong; the program is then ended.
launch_files() {
    local events=$work/file_events
    mkfifo "$events"
    exec 4<>"$events"
    inotifywait -m -e create -e moved_to --format '%f' "$photos/" >&4 2>&4 &
    local watcher=$!
    local line
    while read -r -t 30 line <&4; do
        [ "$line" != "Watches established." ] || break
    done
    # Where the extension's box and 実行 are in the window, in logical pixels (the window's
    # table puts them at twips 3300,4582 and 4492,4927 of its client area).
    local numbering=(click:220,305 x click:299,328)
    if ! gio launch "$desktop" "$photos/IMG_0003.jpg" "$photos/IMG_0001.jpg" 2>"$work/launch.err"; then
        echo "gio launch failed: $(cat "$work/launch.err")"
    elif ! "$x11_keys" ズラリオ "${numbering[@]}" 2>"$work/keys.err"; then
        echo "the keys did not reach the window: $(cat "$work/keys.err")"
    else
        local made=()
        while [ ${#made[@]} -lt 2 ] && read -r -t 60 line <&4; do
            made+=("$line")
        done
        if [ ${#made[@]} -eq 2 ]; then
            echo numbered
        else
            echo "the window numbered nothing (new names: ${made[*]:-none})"
        fi
    fi
    kill "$watcher"
    end_program
}
case "${1:-}" in
    --on-display) launch; exit 0 ;;
    --files-on-display) launch_files; exit 0 ;;
esac

build=$1
id=org.zurario.zurario

tools=(gio xvfb-run inotifywait)
x11_keys=$build/tests/packaging/x11_keys
# shellcheck source=test_prelude.sh
source "$(dirname "$0")/test_prelude.sh"

prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
# The program it starts keeps its state in a home of this test's own, never in the user's.
export XDG_STATE_HOME=$work/state
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
desktop=$prefix/share/applications/$id.desktop
program=$prefix/bin/zurario

try_exec=$(sed -n 's/^TryExec=//p' "$desktop")
found=$(PATH=$prefix/bin:$PATH command -v -- "$try_exec") || true
[ "$found" = "$program" ] || fail "TryExec=$try_exec does not name the installed program"

folder="$work/launch test/写真"
mkdir -p "$folder"
touch "$folder/IMG_0001.jpg"

export work folder desktop program
outcome=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$prefix/bin:$PATH" \
    XDG_DATA_DIRS="$prefix/share:/usr/share" xvfb-run -a bash "$0" --on-display 2>&1) || true
[ "$(tail -n 1 <<<"$outcome")" = read ] || fail "gio launch of the entry on '$folder': $outcome"

[ -x "$x11_keys" ] || fail "no $x11_keys: build the tests first"
photos="$work/launch test/選んだ写真"
mkdir -p "$photos"
for n in 1 2 3; do
    echo "photo $n" >"$photos/IMG_000$n.jpg"
done
export photos x11_keys
outcome=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$prefix/bin:$PATH" \
    XDG_DATA_DIRS="$prefix/share:/usr/share" xvfb-run -a bash "$0" --files-on-display 2>&1 </dev/null) ||
    true
[ "$(tail -n 1 <<<"$outcome")" = numbered ] || fail "gio launch of the entry on two files: $outcome"
# Exactly the two chosen, in the list's order, whatever the order they were handed over in.
[ "$(cat "$photos/1.x" 2>/dev/null)" = "photo 1" ] && [ "$(cat "$photos/2.x" 2>/dev/null)" = "photo 3" ] ||
    fail "the window numbered other files than the two chosen: $(ls "$photos")"
[ ! -e "$photos/3.x" ] || fail "the window numbered a photo that was not chosen"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the installed entry starts the program on the folder it is given, and on files selected"
