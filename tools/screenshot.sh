#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of one of the program's windows as a user sees it while numbering a holiday's
# photos, on a virtual X display with the Japanese font installed:
#   tools/screenshot.sh [--window main|help|about|failure|cancel|progress|chosen|refused]
#                       [--fonts SET] [--dark]
#                       [OUT.png]
# main (the default) is the main window filled in, saved to docs/form1.png unless OUT is given;
# help and about are the help window and the About box, opened from it by a click on Simple Help
# or on the smiley (docs/form2.png, docs/form4.png). failure is the message box of a pass whose
# new name a link whose target is gone holds, its details opened; cancel is the message of a
# pass over two large photos cancelled in its first copy, progress its progress window in that
# copy (each saved in /tmp unless OUT is given). chosen is the main window as a file manager
# opens it with four photos picked there (`zurario FILE...`), refused the whole screen when the
# photos picked are of two folders: the window on the first one's folder and the message box over
# it (both saved in /tmp unless OUT is given). QT_SCALE_FACTOR=2 takes the windows as a
# screen of twice the density shows them; the virtual screen grows with the factor, so that they
# fit on it; --dark shows them in a dark colour scheme. --fonts takes the picture with only one
# set of the Japanese faces a desktop may have, whatever else is installed: ipa (IPA's gothics),
# noto (Noto Sans CJK), both, vl (VL Gothic) or none (no Japanese face at all); DejaVu's Latin
# faces are in every set. ZURARIO_BUILD_DIR names the build folder (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=main
if [ "${1:-}" = --window ]; then
    which=${2:?"screenshot: --window takes main, help, about, failure, cancel, progress, chosen or refused"}
    shift 2
fi
fonts=
if [ "${1:-}" = --fonts ]; then
    fonts=${2:?"screenshot: --fonts takes ipa, noto, both, vl or none"}
    shift 2
fi
scheme=()
if [ "${1:-}" = --dark ]; then
    scheme=(--dark)
    shift
fi
case "$which" in
    main) default_out=$root/docs/form1.png ;;
    help) default_out=$root/docs/form2.png ;;
    about) default_out=$root/docs/form4.png ;;
    failure | cancel | progress | chosen | refused) default_out=/tmp/zurario-$which.png ;;
    *)
        echo "screenshot: --window takes main, help, about, failure, cancel, progress, chosen or refused, not $which" >&2
        exit 2
        ;;
esac
out=$(realpath -m "${1:-$default_out}")
dir=${ZURARIO_BUILD_DIR:-$root/build}

# A 1024 x 768 desktop at the given scale, in whole pixels.
scale=${QT_SCALE_FACTOR:-1}
if ! screen=$(awk -v s="$scale" 'BEGIN {
        if (s !~ /^[0-9]*\.?[0-9]+$/ || s + 0 <= 0) exit 1
        printf "%dx%d", int(1024 * s + 0.999), int(768 * s + 0.999) }'); then
    echo "screenshot: QT_SCALE_FACTOR=$scale is not a positive number" >&2
    exit 2
fi

bash "$root/tools/setup.sh"
# A font set is a fontconfig configuration of its own that lists only the set's folders.
font_config=
if [ -n "$fonts" ]; then
    case "$fonts" in
        ipa) folders=(/usr/share/fonts/opentype/ipafont-gothic) ;;
        noto) folders=(/usr/share/fonts/opentype/noto) ;;
        both) folders=(/usr/share/fonts/opentype/ipafont-gothic /usr/share/fonts/opentype/noto) ;;
        vl) folders=(/usr/share/fonts/truetype/vlgothic) ;;
        none) folders=() ;;
        *)
            echo "screenshot: --fonts takes ipa, noto, both, vl or none, not $fonts" >&2
            exit 2
            ;;
    esac
    folders+=(/usr/share/fonts/truetype/dejavu)
    font_config=$(mktemp -d /tmp/zurario-fonts.XXXXXX)
    trap 'rm -rf "$font_config"' EXIT
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        for folder in "${folders[@]}"; do
            if [ ! -d "$folder" ]; then
                echo "screenshot: no fonts in $folder" >&2
                exit 1
            fi
            echo "  <dir>$folder</dir>"
        done
        echo "  <cachedir>$font_config/cache</cachedir>"
        echo '</fontconfig>'
    } >"$font_config/fonts.conf"
    export FONTCONFIG_FILE=$font_config/fonts.conf
elif ! fc-list :lang=ja family | grep -q .; then
    echo "screenshot: no Japanese font is installed" >&2
    exit 1
fi
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --target window_shot

# A folder like the one a user brings home: photos straight from the camera and a few others.
# A fixed name keeps the picture the same from run to run; a random one is taken if it is in use.
demo=/tmp/zurario-demo
mkdir -m 700 "$demo" 2>/dev/null || demo=$(mktemp -d /tmp/zurario-demo.XXXXXX)
trap 'rm -rf "$demo" ${font_config:+"$font_config"}' EXIT
photos="$demo/写真/京都旅行"
mkdir -p "$photos"
for n in 0412 0413 0414 0415 0416 0417 0418 0419; do
    echo "photo $n" >"$photos/IMG_$n.jpg"
done
echo "map" >"$photos/地図.gif"
echo "notes" >"$photos/メモ.txt"
mkdir -p "$(dirname "$out")"

shot=(--window "$which")
case "$which" in
    failure)
        # The second photo's new name is held by a link the file list does not show.
        ln -s 京都-消した写真.jpg "$photos/京都002.jpg"
        shot=(--window message)
        ;;
    cancel | progress)
        # Two photos large enough that the copy of the first is under way when キャンセル is
        # pressed in the progress window, a second after the start.
        head -c $((3 << 30)) /dev/zero >"$photos/IMG_0413.jpg"
        head -c $((3 << 30)) /dev/zero >"$photos/IMG_0414.jpg"
        ;;
    chosen | refused)
        # As a file manager hands them over: their paths, in the order they were picked.
        picked=("$photos/IMG_0417.jpg" "$photos/IMG_0413.jpg" "$photos/IMG_0414.jpg" "$photos/IMG_0415.jpg")
        if [ "$which" = refused ]; then
            mkdir -p "$demo/写真/大阪旅行"
            echo "photo 0501" >"$demo/写真/大阪旅行/IMG_0501.jpg"
            picked+=("$demo/写真/大阪旅行/IMG_0501.jpg")
        fi
        shot=(--window "${which/chosen/main}")
        for path in "${picked[@]}"; do
            shot+=(--chosen "$path")
        done
        # Started from a launcher: neither standard input nor standard error on a terminal.
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${screen}x24" \
            "$dir/windows/window_shot" "$demo" "$out" "${shot[@]}" "${scheme[@]}" \
            </dev/null 2> >(cat >&2)
        echo "screenshot: $out"
        exit 0
        ;;
esac

QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${screen}x24" \
    "$dir/windows/window_shot" "$photos" "$out" "${shot[@]}" --type jpg \
    --select IMG_0413.jpg --select IMG_0414.jpg --select IMG_0415.jpg --select IMG_0417.jpg \
    --before 京都 --start 001 --ext jpg "${scheme[@]}"
echo "screenshot: $out"
