#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A test program run by hand writes nothing into the home of whoever runs it: each program
# named runs with HOME and XDG_STATE_HOME pointing into a canary folder, as a user's own would,
# must pass, and must leave the canary empty. (The programs named check that what they do does
# write a record under $XDG_STATE_HOME, so that an empty canary shows the program's own state
# home took it.)
#   state_home_canary_test.sh PROGRAM [ARG...] [-- PROGRAM [ARG...]]...
set -uo pipefail
canary=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$canary" "$log"' EXIT
failures=0

check() {
    mkdir -p "$canary/home" "$canary/state"
    if ! env HOME="$canary/home" XDG_STATE_HOME="$canary/state" "$@" >"$log" 2>&1; then
        cat "$log"
        echo "FAIL: $* did not pass"
        failures=$((failures + 1))
    fi
    local written
    written=$(find "$canary" -mindepth 2)
    if [ -n "$written" ]; then
        echo "FAIL: $* wrote into the home it was started with:"
        echo "$written"
        failures=$((failures + 1))
    fi
    rm -rf "${canary:?}"/*
}

command=()
for argument in "$@" --; do
    if [ "$argument" = "--" ]; then
        [ ${#command[@]} -gt 0 ] && check "${command[@]}"
        command=()
    else
        command+=("$argument")
    fi
done
[ "$failures" -eq 0 ] && echo "state home: every program kept to its own"
exit $((failures > 0))
