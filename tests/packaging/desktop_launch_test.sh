#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed desktop entry starts the program as a desktop's launcher does: its TryExec names
# the installed program (a launcher leaves out an entry whose TryExec it cannot find), and
# `gio launch` of the entry on a folder opens the window on that folder, which the program is
# then seen to read. Runs on a virtual X display of its own.
#
#   desktop_launch_test.sh BUILD_DIR VERSION
set -euo pipefail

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
    # The program gio started: the one process running the installed executable.
    local entry
    for entry in /proc/[0-9]*; do
        if [ "$(readlink "$entry/exe" 2>/dev/null)" = "$program" ]; then
            kill "${entry#/proc/}"
        fi
    done
}
if [ "${1:-}" = --on-display ]; then
    launch
    exit 0
fi

build=$1
id=org.zurario.zurario

tools=(gio xvfb-run inotifywait)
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

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the installed entry starts the program on the folder it is given"
