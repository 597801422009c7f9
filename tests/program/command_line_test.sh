#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line, through the program itself: --help and --version answer without a
# display; a command line it cannot take ends it with status 2 and a message on standard error
# before any window; a folder given is the one the window reads, however it is written; files
# given open their folder, and files it cannot take end it in a terminal and not from a launcher.
#
#   command_line_test.sh PROGRAM VERSION
set -euo pipefail
program=$(realpath "$1")
version=$2
export LC_ALL=C.UTF-8

tools=(inotifywait script)
# shellcheck source=../packaging/test_prelude.sh
source "$(dirname "$0")/../packaging/test_prelude.sh"

work=$(mktemp -d)
watcher=
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null; rm -rf "$work"' EXIT
# A state home of its own, also when run by hand: a record a crash left in the user's would have
# the program ask about that first, and nothing of this test's belongs there.
export XDG_STATE_HOME=$work/state
start=$work/start
mkdir "$start" "$work/photos" "$work/-dash" "$work/trailing" "$work/$(printf 'sjis\x8e\xca\x90\x5e')"
touch "$work/photos/IMG_0001.jpg" "$work/photos/IMG_0002.jpg" "$work/photos/.hidden" \
    "$work/trailing/IMG_0003.jpg" "$work/a file" "$work/plain" "$work/$(printf 'sjis\x8e\xca\x90\x5e')/$(printf '\x8e\xca.jpg')"

# --help and --version print and end with no display at all: had the program asked for the
# window system, Qt would have ended it for want of one.
for option in --help -h "-platform offscreen --help" "--version -style Fusion" -v; do
    # shellcheck disable=SC2086 # the options are words
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -c \
        'cd "$1" && shift && exec "$@"' _ "$start" "$program" $option \
        >"$work/info.out" 2>"$work/info.err" || fail "'$option' ended with status $?"
    [ ! -s "$work/info.err" ] || fail "'$option' wrote to standard error: $(cat "$work/info.err")"
    case "$option" in
        *-h*)
            grep -q "^Usage: .*zurario \[options\] \[FOLDER | FILE\.\.\.\]$" "$work/info.out" &&
                grep -q -- "--version" "$work/info.out" ||
                fail "'$option' printed no usage: $(cat "$work/info.out")" ;;
        *)
            [ "$(cat "$work/info.out")" = "zurario $version" ] ||
                fail "'$option' printed '$(cat "$work/info.out")', not 'zurario $version'" ;;
    esac
done

# Under a Japanese locale the help, the version and the errors are in Japanese; LC_ALL comes
# before LC_MESSAGES, which comes before LANG.
while IFS='|' read -r locale expected arguments; do
    # shellcheck disable=SC2086 # the locale's settings and the arguments are words
    env -u LC_ALL -u LC_MESSAGES -u LANG $locale QT_QPA_PLATFORM=offscreen "$program" $arguments \
        >"$work/lang.out" 2>&1 || true
    grep -qF -- "$expected" "$work/lang.out" ||
        fail "$locale zurario $arguments: '$expected' not in '$(cat "$work/lang.out")'"
done <<EOF_LANGUAGES
LANG=ja_JP.UTF-8|使い方: |--help
LANG=ja_JP.UTF-8|このヘルプを表示して終了します。|--help
LC_MESSAGES=ja_JP.UTF-8 LANG=C.UTF-8|バージョン $version|--version
LC_ALL=C.UTF-8 LANG=ja_JP.UTF-8|Usage: |--help
LANG=en_GB.UTF-8|zurario $version|--version
LANG=ja_JP.UTF-8|そのようなフォルダーはありません|$work/missing
LANG=ja_JP.UTF-8|フォルダーではありません|$work/plain/sub
LANG=ja_JP.UTF-8|フォルダーは 1 つまでです|$work/photos $work/trailing
LANG=ja_JP.UTF-8|詳しくは 'zurario --help' を実行してください。|--bogus
EOF_LANGUAGES

# With no display at all, a folder that is not there is refused with its message and status 2
# before the window system is asked for anything, Qt's own options passed over.
for arguments in "$work/missing" "-platform xcb $work/missing" "--style Fusion ../missing"; do
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -c \
        'cd "$1" && shift && exec "$@"' _ "$start" "$program" $arguments \
        >/dev/null 2>"$work/nodisplay.err" || status=$?
    [ "$status" = 2 ] && grep -q "missing: No such file or directory$" "$work/nodisplay.err" ||
        fail "no display, zurario $arguments: status $status, '$(cat "$work/nodisplay.err")'"
done

# What the program does first, given ARGUMENT... in $start: "exit|STATUS" when it ends before it
# reads any of the folders under $work, else "read|FOLDER/" for the first one it reads (inotify
# reports each open). A program that read its argument only after another folder, or opened its
# window on a command line it should have refused, fails here instead of waiting for ever.
first_step() {
    rm -f "$work/events"
    mkfifo "$work/events"
    exec 3<>"$work/events"
    inotifywait -m -e open --format 'read|%w' "$work"/*/ >&3 2>&3 &
    watcher=$!
    local line
    while read -r line <&3; do
        [ "$line" != "Watches established." ] || break
    done
    # The pid file is written by the process that then becomes the program.
    # Nothing of it on a terminal, as a launcher starts it.
    (status=0
        bash -c 'echo $$ >"$1" && cd "$2" && shift 2 && exec "$@"' _ "$work/pid" "$start" \
            "$program" "$@" </dev/null >"$work/run.out" 2>"$work/run.err" || status=$?
        echo "exit|$status" >&3) &
    local runner=$!
    while read -r line <&3; do
        case "$line" in
            exit\|* | read\|*) step=$line; break ;;
        esac
    done
    if [ "${step%%|*}" = read ]; then
        kill "$(cat "$work/pid")"
    fi
    wait "$runner" || true
    kill "$watcher"
    wait "$watcher" || true
    watcher=
    exec 3>&-
}

export QT_QPA_PLATFORM=offscreen
odd=$(printf 'sjis\x8e\xca\x90\x5e')
# Each command line, and what the program must do first: end with status 2 and the start of its
# message, or read the folder named.
while IFS='|' read -r outcome expected arguments; do
    # shellcheck disable=SC2086 # the arguments are words
    first_step $arguments
    case "$outcome" in
        refused)
            [ "$step" = "exit|2" ] || fail "zurario $arguments: $step, not exit|2"
            [ ! -s "$work/run.out" ] || fail "zurario $arguments: wrote to standard output"
            grep -qF "zurario: $expected" "$work/run.err" ||
                fail "zurario $arguments: the message is '$(cat "$work/run.err")', not 'zurario: $expected...'" ;;
        reads)
            [ "$step" = "read|$work/$expected/" ] ||
                fail "zurario $arguments: $step, not read|$work/$expected/ ($(cat "$work/run.err"))" ;;
        tells)
            # Not started from a terminal: the window opens, and the session's log is told.
            [ "$step" = "read|$work/${expected%%>*}/" ] ||
                fail "zurario $arguments: $step, not read|$work/${expected%%>*}/ ($(cat "$work/run.err"))"
            grep -qF "zurario: ${expected#*>}" "$work/run.err" ||
                fail "zurario $arguments: the log says '$(cat "$work/run.err")', not 'zurario: ${expected#*>}...'" ;;
    esac
done <<EOF_CASES
refused|Unknown option 'bogus'|--bogus $work/photos
refused|one folder at most, not 2|$work/photos $work/trailing
refused|$work/missing: No such file or directory|$work/missing
refused|../missing: No such file or directory|../missing
refused|../plain/sub: Not a directory|../plain/sub
reads|photos|$work/photos
reads|photos|../photos
reads|trailing|../start/../trailing/
reads|-dash|-- ../-dash
reads|$odd|../$odd
reads|start|
reads|photos|../photos/IMG_0001.jpg
reads|photos|$work/photos/IMG_0002.jpg ../photos/IMG_0001.jpg
reads|photos|../trailing/../photos/IMG_0001.jpg
reads|$odd|../$odd/$(printf '\x8e\xca.jpg')
tells|photos>../trailing/IMG_0003.jpg: in another folder than the first file ($work/photos)|../photos/IMG_0001.jpg ../trailing/IMG_0003.jpg
tells|photos>../photos/gone.jpg: No such file or folder|../photos/IMG_0001.jpg ../photos/gone.jpg
tells|trailing>../photos/.hidden: a hidden file|../photos/.hidden ../trailing/IMG_0003.jpg
EOF_CASES

# Started from a terminal, files the window cannot take end the program with status 2 and the
# reasons, in the terminal's language, before the window system is asked for anything: with no
# display, a program that went on would be ended by Qt with another status.
while IFS='|' read -r locale expected arguments; do
    status=0
    # shellcheck disable=SC2086 # the locale's settings and the arguments are words
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL $locale \
        script -qec "cd $(printf %q "$start") && exec $(printf '%q ' "$program" $arguments)" \
        /dev/null </dev/null >"$work/terminal.out" 2>&1 || status=$?
    [ "$status" = 2 ] && grep -qF -- "zurario: $expected" "$work/terminal.out" &&
        grep -qF -- "zurario --help" "$work/terminal.out" ||
        fail "in a terminal, zurario $arguments: status $status, '$(cat "$work/terminal.out")'"
done <<EOF_TERMINAL
LANG=C.UTF-8|../trailing/IMG_0003.jpg: in another folder than the first file ($work/photos); give the files of one folder|../photos/IMG_0001.jpg ../trailing/IMG_0003.jpg
LANG=C.UTF-8|$work/photos/gone.jpg: No such file or folder|$work/photos/gone.jpg $work/photos/IMG_0001.jpg
LANG=C.UTF-8|../photos/.hidden: a hidden file, which the file list does not show|../photos/.hidden
LANG=C.UTF-8|../trailing: a folder; give a folder alone, or files|../photos/IMG_0001.jpg ../trailing
LANG=ja_JP.UTF-8|../trailing/IMG_0003.jpg: 最初のファイルとは別のフォルダーにあります ($work/photos)|../photos/IMG_0001.jpg ../trailing/IMG_0003.jpg
LANG=ja_JP.UTF-8|../photos/gone.jpg: そのようなファイルやフォルダーはありません|../photos/IMG_0001.jpg ../photos/gone.jpg
EOF_TERMINAL

exit $((failures > 0))
