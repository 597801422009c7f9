#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a fresh prefix gives a tree the desktop accepts: the program in bin/,
# a desktop entry and AppStream metainfo that their validators pass, whose names lead to the
# program and to its icon, and the icon at 32 x 32 and larger, each PNG of its folder's size.
#
#   installed_tree_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
id=org.zurario.Zurario

tools=(desktop-file-validate appstreamcli file readelf)
# shellcheck source=test_prelude.sh
source "$(dirname "$0")/test_prelude.sh"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/zurario" ] || fail "no executable bin/zurario"
# A system package's program finds its libraries by the system's search, never by one of its own.
if readelf -d "$prefix/bin/zurario" | grep -qE '\((RUNPATH|RPATH)\)'; then
    fail "bin/zurario carries a library search path"
fi

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no metainfo share/metainfo/$id.metainfo.xml"
if [ "$failures" -ne 0 ]; then
    exit 1
fi

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
# validate-tree also checks that the metainfo's launchable names a desktop entry of the tree.
appstreamcli validate-tree --no-net --explain "$prefix" || fail "appstreamcli rejects the tree"

key() { sed -n "s/^$1=//p" "$desktop"; }
# A menu must show the program in Japanese to a Japanese user and readably to everyone else.
[ "$(key 'Name\[ja\]')" = "ズラリオ" ] || fail "Name[ja] is not ズラリオ"
[ "$(key 'Name')" = "Zurario" ] || fail "the untranslated Name is not Zurario"
[ -n "$(key 'Comment\[ja\]')" ] && [ -n "$(key 'Comment')" ] || fail "Comment or Comment[ja] missing"
[ "$(key Categories)" = "Utility;FileTools;" ] || fail "Categories are '$(key Categories)'"
# The program starts in the folder its launcher gives it, so the entry must not pin one.
[ -z "$(key Path)" ] || fail "the desktop entry forces Path=$(key Path)"
exec_word=$(key Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_word" ] || fail "Exec=$exec_word is not an installed program"

grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

icon=$(key Icon)
[ "$icon" = "$id" ] || fail "Icon=$icon, not the application id"
larger=0
for dir in "$prefix"/share/icons/hicolor/*x*/apps; do
    size=$(basename "$(dirname "$dir")")
    png=$dir/$icon.png
    [ -f "$png" ] || continue
    described=$(file -b "$png")
    case "$described" in
        "PNG image data, ${size/x/ x }, "*) ;;
        *) fail "hicolor/$size holds a picture that is $described" ;;
    esac
    if [ "${size%x*}" -gt 32 ]; then
        larger=$((larger + 1))
    fi
done
[ -f "$prefix/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "no 32 x 32 icon"
[ "$larger" -gt 0 ] || fail "no icon larger than 32 x 32"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the installed tree is complete and valid"
