#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on a display server of its own, started for it and stopped after it:
#   run_on_display.sh x11|x11-wm|wayland TEST [ARG...]
# x11 is an Xvfb server with no window manager; x11-wm the same under a window manager (openbox),
# which decides on its own which window has the keyboard; wayland is a weston compositor drawing into one, so that it has a seat
# with a keyboard and a pointer (weston's headless back end has none: nothing could take the
# focus, and Qt's Wayland client fails when a text box takes it without a seat). Each run has its
# own servers, so the tests can run side by side. The test's exit status is the script's.
set -euo pipefail
kind=$1
shift
case "$kind" in
    x11 | x11-wm | wayland) ;;
    *)
        echo "usage: run_on_display.sh x11|x11-wm|wayland TEST [ARG...]" >&2
        exit 2
        ;;
esac

runtime=$(mktemp -d "${TMPDIR:-/tmp}/zurario-display.XXXXXX")
chmod 700 "$runtime"
servers=()
errors="$runtime/test.err"
show_errors() {
    if [ -s "$errors" ]; then
        cat "$errors" >&2
    fi
    rm -f "$errors"
}
cleanup() {
    show_errors
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT

fail() {
    echo "run_on_display: $1" >&2
    cat "$runtime"/*.log >&2 2>/dev/null || true
    exit 1
}

# Under AddressSanitizer, no leak check here: on a display server the test goes through the
# session bus and Wayland client libraries and Qt's platform plugins, which keep a few blocks to
# the end that the leak check reports and cannot name. The offscreen runs of the same tests
# check the program's own allocations for leaks; every other check of the sanitizers stays on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Qt and weston want a private runtime folder of the user's; as root in CI there is none.
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY

# Xvfb names the display it took on the descriptor once it accepts clients.
mkfifo "$runtime/display"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$runtime/display" \
    >"$runtime/xvfb.log" 2>&1 &
servers+=($!)
read -r -t 20 number <"$runtime/display" || fail "Xvfb did not start"
export DISPLAY=:$number

if [ "$kind" = x11 ]; then
    export QT_QPA_PLATFORM=xcb
elif [ "$kind" = x11-wm ]; then
    export QT_QPA_PLATFORM=xcb
    # openbox runs its start-up command once it manages the screen.
    mkfifo "$runtime/wm"
    openbox --sm-disable --startup "sh -c 'echo up >\"$runtime/wm\"'" >"$runtime/openbox.log" 2>&1 &
    servers+=($!)
    read -r -t 20 _ <"$runtime/wm" || fail "openbox did not start"
else
    socket=wayland-zurario
    weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        --width=1280 --height=1000 >"$runtime/weston.log" 2>&1 &
    servers+=($!)
    # The compositor takes clients once its socket is there.
    for _ in $(seq 400); do
        [ -S "$runtime/$socket" ] && break
        kill -0 "${servers[-1]}" 2>/dev/null || fail "weston ended"
        sleep 0.05
    done
    [ -S "$runtime/$socket" ] || fail "weston did not start"
    unset DISPLAY
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
fi

# Qt 6.4's Wayland client can destroy a closing window's pending frame callback on two threads
# at once (fixed in later Qt): libwayland then aborts on this assertion, inside Qt's plugin, not
# in the test. A run that ends so is run once more, and says so; any other failure, or the same
# one twice, is the test's result. The test's errors go to a file for that look, and are shown
# after it ends (or when this script is stopped).
known_race="wl_proxy_unref: Assertion \`proxy->refcount > 0' failed"
status=0
"$@" 2>"$errors" || status=$?
raced=0
grep -qF "$known_race" "$errors" && raced=1
show_errors
if [ "$status" -ne 0 ] && [ "$kind" = wayland ] && [ "$raced" = 1 ]; then
    echo "run_on_display: the test ended on Qt's Wayland frame-callback race; running it again" >&2
    status=0
    "$@" || status=$?
fi
exit "$status"
