#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test with a time limit:
#   run_with_time_limit.sh SECONDS COMMAND [ARG...]
# The command's exit status is the script's. A command still running after SECONDS has every
# thread of every process it started printed (gdb's backtraces, with the process tree first), so
# that a hang seen once in CI's log explains itself; then all of them are killed and the test
# fails with status 124.
set -uo pipefail
if [ $# -lt 2 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: run_with_time_limit.sh SECONDS COMMAND [ARG...]" >&2
    exit 2
fi
limit=$1
shift
command_line="$*"

# The processes below $1, children first found, by their parent's number.
descendants() {
    local -a queue=("$1") found=()
    local table
    table=$(ps -e -o pid=,ppid=)
    while [ ${#queue[@]} -gt 0 ]; do
        local parent=${queue[0]}
        queue=("${queue[@]:1}")
        local child
        for child in $(awk -v p="$parent" '$2 == p { print $1 }' <<<"$table"); do
            found+=("$child")
            queue+=("$child")
        done
    done
    echo "${found[@]}"
}

show_stacks() {
    local -a pids=("$@")
    echo "run_with_time_limit: '$command_line' ran longer than ${limit} s; its processes:" >&2
    ps -o pid,ppid,stat,etime,args -p "$(
        IFS=,
        echo "${pids[*]}"
    )" >&2
    local pid
    for pid in "${pids[@]}"; do
        echo "run_with_time_limit: threads of process $pid ($(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null)):" >&2
        if command -v gdb >/dev/null; then
            timeout 60 gdb -p "$pid" -batch -nx -q -iex 'set auto-load off' -ex 'set pagination off' \
                -ex 'thread apply all bt' </dev/null 2>&1 | grep -v '^\[New LWP' >&2
        else
            echo "  (gdb is not installed; the kernel's stacks instead)" >&2
            for task in /proc/"$pid"/task/*; do
                echo "  thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)):" >&2
                sed 's/^/    /' "$task/stack" >&2 2>/dev/null || true
            done
        fi
    done
}

"$@" &
test_pid=$!
# The clock holds none of the test's output open, so that whoever reads it sees its end at once.
sleep "$limit" </dev/null >/dev/null 2>&1 &
clock_pid=$!
wait -n -p ended "$test_pid" "$clock_pid"
status=$?
if [ "$ended" = "$test_pid" ]; then
    kill "$clock_pid" 2>/dev/null
    wait "$clock_pid" 2>/dev/null
    exit "$status"
fi

read -r -a stuck <<<"$test_pid $(descendants "$test_pid")"
show_stacks "${stuck[@]}"
kill -KILL "${stuck[@]}" 2>/dev/null
wait "$test_pid" 2>/dev/null
echo "run_with_time_limit: FAILED: the test did not end within ${limit} s" >&2
exit 124
