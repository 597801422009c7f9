#!/usr/bin/env bash
# Takes a picture of the main window as a user sees it while numbering a holiday's photos, on a
# virtual X display with the Japanese font installed:
#   tools/screenshot.sh [OUT.png]      (default: docs/form1.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/form1.png}")
dir=${ZURARIO_BUILD_DIR:-$root/build}

bash "$root/tools/setup.sh"
if ! fc-list :lang=ja family | grep -q .; then
    echo "screenshot: no Japanese font is installed" >&2
    exit 1
fi
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --target window_shot

# A folder like the one a user brings home: photos straight from the camera and a few others.
# A fixed name keeps the picture the same from run to run; a random one is taken if it is in use.
demo=/tmp/zurario-demo
mkdir -m 700 "$demo" 2>/dev/null || demo=$(mktemp -d /tmp/zurario-demo.XXXXXX)
trap 'rm -rf "$demo"' EXIT
photos="$demo/写真/京都旅行"
mkdir -p "$photos"
for n in 0412 0413 0414 0415 0416 0417 0418 0419; do
    echo "photo $n" >"$photos/IMG_$n.jpg"
done
echo "map" >"$photos/地図.gif"
echo "notes" >"$photos/メモ.txt"
mkdir -p "$(dirname "$out")"

QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$dir/windows/window_shot" "$photos" "$out" --type jpg \
    --select IMG_0413.jpg --select IMG_0414.jpg --select IMG_0415.jpg --select IMG_0417.jpg \
    --before 京都 --start 001 --ext jpg
echo "screenshot: $out"
