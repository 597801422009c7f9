#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a fresh prefix gives a tree the desktop accepts: the program in bin/,
# a desktop entry, a KDE service menu and AppStream metainfo that their validators pass, whose
# names lead to the program and to its icon, the icon at every size of the theme's rules, each PNG of its folder's
# size, and a scalable one; and what Debian asks of a program: its copyright, its changelog and
# its manual page, compressed.
#
#   installed_tree_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
id=org.zurario.zurario

tools=(desktop-file-validate appstreamcli file readelf man gzip)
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
service_menu=$prefix/share/kio/servicemenus/$id.number.desktop
[ -f "$desktop" ] || fail "no desktop entry share/applications/$id.desktop"
[ -f "$service_menu" ] || fail "no KDE service menu share/kio/servicemenus/$id.number.desktop"
[ -f "$metainfo" ] || fail "no metainfo share/metainfo/$id.metainfo.xml"
if [ "$failures" -ne 0 ]; then
    exit 1
fi

for entry in "$desktop" "$service_menu"; do
    validated=$(desktop-file-validate "$entry" 2>&1) && [ -z "$validated" ] ||
        fail "desktop-file-validate: $validated"
done
# validate-tree also checks that the metainfo's launchable names a desktop entry of the tree.
# Every remark fails, the pedantic ones too, but one: Debian 12's validator (0.16) predates
# the <developer> element that AppStream 1.0 asks for in place of <developer_name>.
remarks=$(appstreamcli validate-tree --pedantic --no-net "$prefix" 2>&1 | grep -E '^ *[EWIP]: ') || true
if [ "$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\).*/\1/p')" = 0 ]; then
    remarks=$(grep -v ' unknown-tag developer$' <<<"$remarks") || true
fi
[ -z "$remarks" ] || fail "appstreamcli validate-tree --pedantic: $remarks"

key() { sed -n "s/^$1=//p" "$desktop"; }
# A menu must show the program in Japanese to a Japanese user and readably to everyone else.
[ "$(key 'Name\[ja\]')" = "ズラリオ" ] || fail "Name[ja] is not ズラリオ"
[ "$(key 'Name')" = "Zurario" ] || fail "the untranslated Name is not Zurario"
[ -n "$(key 'Comment\[ja\]')" ] && [ -n "$(key 'Comment')" ] || fail "Comment or Comment[ja] missing"
[ "$(key Categories)" = "Utility;FileTools;" ] || fail "Categories are '$(key Categories)'"
# The program starts in the folder its launcher gives it, so the entry must not pin one.
[ -z "$(key Path)" ] || fail "the desktop entry forces Path=$(key Path)"
# A file manager starts it on a folder, or on the files picked there, and lists it under
# "Open With" for a folder.
[ "$(key Exec)" = "zurario %F" ] || fail "Exec=$(key Exec), not 'zurario %F'"
[ "$(key MimeType)" = "inode/directory;" ] || fail "MimeType=$(key MimeType), not 'inode/directory;'"
grep -q '<mediatype>inode/directory</mediatype>' "$metainfo" ||
    fail "the metainfo does not say the program opens folders"
[ -x "$prefix/bin/zurario" ] || fail "Exec names no installed program"
# TryExec names a program alone: a launcher hides an entry whose TryExec it cannot find.
[ "$(key TryExec)" = zurario ] || fail "TryExec=$(key TryExec), not 'zurario'"

# The KDE file manager's action, on files and folders: a user's own copy of it is taken only
# when it is executable, and every file there is application/octet-stream to KDE.
menu_key() { sed -n "/^\[$1\]/,/^\[/s/^$2=//p" "$service_menu"; }
[ -x "$service_menu" ] || fail "the KDE service menu is not executable"
[ "$(menu_key 'Desktop Entry' MimeType)" = "application/octet-stream;inode/directory;" ] ||
    fail "the service menu is for $(menu_key 'Desktop Entry' MimeType)"
[ "$(menu_key 'Desktop Entry' Actions)" = "number;" ] || fail "the service menu has no action 'number'"
[ "$(menu_key 'Desktop Action number' 'Name\[ja\]')" = "ズラリオで通し番号を付ける" ] ||
    fail "the service menu's action is '$(menu_key 'Desktop Action number' 'Name\[ja\]')'"
[ "$(menu_key 'Desktop Action number' Exec)" = "zurario %F" ] ||
    fail "the service menu's action runs '$(menu_key 'Desktop Action number' Exec)'"

grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo names no project licence"

# Debian's documents, compressed as Debian's tools compress them.
docs=$prefix/share/doc/zurario
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$docs/copyright" 2>/dev/null || fail "no machine-readable share/doc/zurario/copyright"
gzip -t "$docs/changelog.gz" 2>/dev/null &&
    gzip -dc "$docs/changelog.gz" | head -n 1 | grep -q "^zurario ($version) " ||
    fail "share/doc/zurario/changelog.gz does not begin with release $version"
manual=$prefix/share/man/man1/zurario.1.gz
if gzip -t "$manual" 2>/dev/null; then
    # man's own check of the page's markup, and the command line it must describe.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null) || true
    [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
    page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>/dev/null)
    for word in FOLDER --help --version "EXIT STATUS" FILES; do
        grep -qF -- "$word" <<<"$page" || fail "the manual page does not mention $word"
    done
else
    fail "no compressed manual page share/man/man1/zurario.1.gz"
fi
# The Japanese page, where `man -L ja` looks: the same markup check, and the same command line.
manual_ja=$prefix/share/man/ja/man1/zurario.1.gz
if gzip -t "$manual_ja" 2>/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual_ja" 2>&1 >/dev/null) || true
    [ -z "$warnings" ] || fail "the Japanese manual page has faults: $warnings"
    page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual_ja" 2>/dev/null)
    for word in フォルダー --help --version 終了ステータス ファイル; do
        grep -qF -- "$word" <<<"$page" || fail "the Japanese manual page does not mention $word"
    done
    found=$(MANPATH=$prefix/share/man man -L ja -w zurario 2>/dev/null) || true
    [ "$found" = "$manual_ja" ] || fail "man -L ja finds '$found', not the Japanese page"
else
    fail "no compressed Japanese manual page share/man/ja/man1/zurario.1.gz"
fi

icon=$(key Icon)
[ "$icon" = "$id" ] || fail "Icon=$icon, not the application id"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    if [ ! -f "$png" ]; then
        fail "no $size x $size icon"
        continue
    fi
    described=$(file -b "$png")
    case "$described" in
        "PNG image data, $size x $size, 8-bit/color RGBA, "*) ;;
        *) fail "hicolor/${size}x$size holds a picture that is $described" ;;
    esac
done
svg=$prefix/share/icons/hicolor/scalable/apps/$icon.svg
[ "$(file -b --mime-type "$svg" 2>/dev/null)" = image/svg+xml ] || fail "no scalable SVG icon"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the installed tree is complete and valid"
