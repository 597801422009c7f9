#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the PNG pictures of resources/ from their sources, and writes them over the
# committed ones:
#   - the operating procedure (help window), drawn by picture_maker;
#   - the main window in use (help window), grabbed from the program's own main window by
#     window_shot on a virtual X display, framed and reduced to 256 colours by picture_maker;
#   - both of them again at twice the size ("NAME@2x.png"), for screens of twice the density;
#   - every hand-drawn icon again at 64 pixels ("NAME@2x.png"), for screens of twice the density,
#     and the window icons (the elephant and the red book) at 128 and 256 pixels as well, for the
#     desktop's icon theme and task switchers, and the elephant at the theme's 22, 24 and 48: all
#     drawn as shapes after the XPM originals.
# The 32 x 32 icons (and the elephant's 16 x 16) are XPM text in resources/icons/ and are edited
# by hand, as is its SVG; when the elephant changes, its drawing in tools/picture_maker/ and
# elephant.svg must follow it.
#
#   tools/make_pictures.sh [BUILD_FOLDER]      (default: build-pictures)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-pictures}
icons=$root/resources/icons
pictures=$root/resources/pictures

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target picture_maker window_shot
maker=$build/resources/picture_maker/picture_maker
shot=$build/windows/window_shot

export QT_QPA_PLATFORM=offscreen
"$maker" steps "$pictures/help_steps.png"
"$maker" steps "$pictures/help_steps@2x.png" 2
for name in elephant smiley pointing_hand red_book; do
    "$maker" icon "$name" 64 "$icons/$name@2x.png"
done
for name in elephant red_book; do
    for size in 128 256; do
        "$maker" icon "$name" "$size" "$icons/${name}_$size.png"
    done
done
for size in 22 24 48; do
    "$maker" icon elephant "$size" "$icons/elephant_$size.png"
done

# The main window as a user leaves it just before pressing Execute: a folder of photos in a
# user's home folder, the file type picked, three files selected, the name parts typed, keep
# ticked; once at the ordinary density and once at twice it. The home folder is made on a file
# system of its own mounted over /home in a mount namespace that only this run sees, so the
# picture shows /home/hanako/写真 and nothing of the machine's /home is read or touched. The
# paths are fixed so that the pictures only change when the window does.
work=$(mktemp -d "${TMPDIR:-/tmp}/zurario-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
namespace=(unshare --mount --propagation private)
if [ "$(id -u)" -ne 0 ]; then
    namespace+=(--map-root-user)
fi
unset QT_QPA_PLATFORM
"${namespace[@]}" bash -euo pipefail -s "$shot" "$work" <<'SHOTS'
shot=$1
work=$2
mount -t tmpfs -o mode=755 zurario-home /home
folder=/home/hanako/写真
mkdir -p "$folder"
for n in 0412 0413 0414 0415 0416 0417 0418 0419; do
    printf 'photo %s\n' "$n" >"$folder/IMG_$n.jpg"
done
for scale in 1 2; do
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 $((1024 * scale))x$((768 * scale))x24" \
        "$shot" "$folder" "$work/client@$scale.png" --type jpg \
        --select IMG_0413.jpg --select IMG_0414.jpg --select IMG_0415.jpg \
        --before pic --start 001 --ext jpg
done
SHOTS
export QT_QPA_PLATFORM=offscreen
"$maker" window "$work/client@1.png" "$icons/elephant.xpm" "$pictures/help_window.png"
"$maker" window "$work/client@2.png" "$icons/elephant@2x.png" "$pictures/help_window@2x.png" 2
echo "make_pictures: wrote help_steps.png, help_window.png, their 2x drawings and the icons' larger drawings"
