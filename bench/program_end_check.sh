#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts and ends the real program and the window tests' own programs, many times over, on X11
# (Xvfb) and on Wayland (weston), while every core is kept busy, and says how many ended within
# 5 s of their last work: the program from the press of 終了(閉じる) after its first paint
# (close_after_paint, loaded into it), a window test from its closing "Totals:" line. A run
# still going 120 s after its start is killed and counted as hung.
#
#   bench/program_end_check.sh [PROGRAM_RUNS [TEST_RUNS]]    (defaults 200 and 50 each)
#
# Needs the normal build (tools/build.sh normal), or the one ZURARIO_BUILD names. Each run has display servers of its own
# (tests/windows/run_on_display.sh), so runs go side by side, as many as there are cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZURARIO_BUILD:-$root/build}
limit=5

# One run, inside its display servers: prints "SECONDS STATUS", the time from the last work to
# the process's end and its exit status.
if [ "${1:-}" = --one ]; then
    program=$2
    mark=$3
    folder=$(mktemp -d "${TMPDIR:-/tmp}/zurario-end.XXXXXX")
    trap 'rm -rf "$folder"' EXIT
    # The program and the window tests keep their records in a state folder of the run's own.
    mkdir "$folder/state"
    export XDG_STATE_HOME=$folder/state
    : >"$folder/京都.jpg"
    if [ "$mark" = "closing at" ]; then
        command=(env LD_PRELOAD="$build/bench/libclose_after_paint.so" "$program" "$folder")
    else
        command=("$program")
    fi
    # Each line stamped as it comes, by one reader, so that the two stamps are in order.
    last=
    while IFS=" " read -r stamp line; do
        case $line in
            "$mark"*) last=$stamp ;;
            "exited "*) status=${line#exited } ended=$stamp ;;
        esac
    done < <(
        cd "$(dirname "$program")"
        {
            timeout -s KILL 120 "${command[@]}" 2>&1 </dev/null
            echo "exited $?"
        } | while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done
    )
    if [ -z "$last" ]; then
        echo "never-reached $status"
    else
        echo "$(awk -v a="$last" -v b="$ended" 'BEGIN { printf "%.3f", b - a }') $status"
    fi
    exit 0
fi

program_runs=${1:-200}
test_runs=${2:-50}
[ -x "$build/windows/zurario" ] && [ -e "$build/bench/libclose_after_paint.so" ] || {
    echo "program_end_check: build first: bash tools/build.sh normal" >&2
    exit 2
}

cores=$(nproc)
load=()
for _ in $(seq "$cores"); do
    bash -c 'while :; do :; done' &
    load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null' EXIT
echo "program_end_check: $cores busy loops running; $program_runs runs of the program and $test_runs of each window test, on each display"

results=$(mktemp)
jobs=()
for display in x11 wayland; do
    for _ in $(seq "$program_runs"); do
        jobs+=("$display $build/windows/zurario closing-at")
    done
    for test in form1_test form1_windows_test help_about_test help_about_main_window_test desktop_test; do
        for _ in $(seq "$test_runs"); do
            jobs+=("$display $build/tests/windows/$test Totals:")
        done
    done
done
printf '%s\n' "${jobs[@]}" | xargs -P "$cores" -L 1 bash -c '
    display=$0 program=$1 mark=${2/-/ }
    result=$(timeout -s KILL 200 bash '"$root"'/tests/windows/run_on_display.sh "$display" \
        bash '"$0"' --one "$program" "$mark" 2>/dev/null | tail -1) || true
    echo "$display ${program##*/} ${result:-hung}"' >"$results"

echo
printf "%-8s %-28s %6s %10s %8s %14s\n" display program runs "ended≤${limit}s" "max s" "hung or failed"
sort "$results" | awk -v limit="$limit" '
    { key = $1 " " $2; runs[key]++
      if ($3 ~ /^[0-9.]+$/ && $3 + 0 <= limit) ended[key]++
      if ($3 ~ /^[0-9.]+$/ && $3 + 0 > max[key]) max[key] = $3 + 0
      if ($4 != 0 || $3 !~ /^[0-9.]+$/) failed[key]++ }
    END { for (k in runs) { split(k, p, " ")
            printf "%-8s %-28s %6d %10d %8.3f %14d\n", p[1], p[2], runs[k], ended[k], max[k], failed[k] } }' |
    sort
awk -v limit="$limit" '$3 !~ /^[0-9.]+$/ || $3 + 0 > limit { bad++ } END { exit bad > 0 }' "$results"
