#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPack's Debian package holds exactly the installed tree under /usr, owned by root, depends on
# Debian's runtime packages (the libraries the program links, Qt's platform plugins and a
# Japanese font) and nothing from a build, and lintian finds nothing to say of it, pedantic and
# informational remarks included: no tag but one the package overrides with its reason.
#
#   deb_package_test.sh BUILD_DIR VERSION [plain|sanitized|clang]
set -euo pipefail
build=$1
version=$2
kind=${3:-plain}
id=org.zurario.zurario

tools=(dpkg-deb dpkg-shlibdeps dpkg-architecture readelf objcopy strings lintian "${CPACK:-cpack}")
# shellcheck source=test_prelude.sh
source "$(dirname "$0")/test_prelude.sh"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
shopt -s nullglob
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
    echo "FAIL: cpack made ${#debs[@]} packages, not one"
    exit 1
fi
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "zurario_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"

expected_files="./usr/bin/zurario
./usr/share/applications/$id.desktop
./usr/share/doc/zurario/changelog.gz
./usr/share/doc/zurario/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/16x16/apps/$id.png
./usr/share/icons/hicolor/22x22/apps/$id.png
./usr/share/icons/hicolor/24x24/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/kio/servicemenus/$id.number.desktop
./usr/share/man/ja/man1/zurario.1.gz
./usr/share/man/man1/zurario.1.gz
./usr/share/metainfo/$id.metainfo.xml"
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 ~ /^-/ { print $6 }' <<<"$listing" | LC_ALL=C sort)
if [ "$files" != "$expected_files" ]; then
    fail "the package's files differ from the installed tree:"
    diff <(echo "$expected_files") <(echo "$files") || true
fi
awk '$2 != "root/root" { print "FAIL: not owned by root: " $6; bad = 1 } END { exit bad }' \
    <<<"$listing" || failures=$((failures + 1))
grep -q '^-rwxr-xr-x .* \./usr/bin/zurario$' <<<"$listing" || fail "usr/bin/zurario is not mode 0755"
# KDE trusts a service menu that root owns as it is, and lintian wants no execute bit under
# /usr/share (cmake --install into a user's own prefix keeps the bit KDE asks of that one).
grep -q "^-rw-r--r-- .* \./usr/share/kio/servicemenus/$id.number.desktop$" <<<"$listing" ||
    fail "the KDE service menu is not mode 0644"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zurario ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"

# A relation field as one entry a line, its alternatives as bare names:
# "libc6 (>= 2.34), fonts-a | fonts-b" -> "libc6" and "fonts-a fonts-b".
entries() { field "$1" | tr ',' '\n' | sed 's/([^)]*)//g; s/:any//g; s/|/ /g; s/[[:space:]]\+/ /g; s/^ //; s/ $//' | grep -v '^$'; }
depends=$(entries Depends)
# Every library the packaged program links, by the name of the package that holds it here: the
# same libraries are libqt6core6 on one Debian release and libqt6core6t64 on the next.
dpkg-deb -x "$deb" "$out/tree"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
linked=()
while read -r library; do
    holders=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | cut -d: -f1 | sort -u)
    [ -n "$holders" ] || fail "no installed package holds $library, which the program links"
    linked+=($holders)
done < <(readelf -d "$out/tree/usr/bin/zurario" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
for qt in Core Gui Widgets; do
    [[ " ${linked[*]} " == *" libqt6${qt,,}6"* ]] || fail "the program does not link Qt6$qt"
done
for wanted in "${linked[@]}" qt6-qpa-plugins "fonts-ipafont-gothic fonts-japanese-gothic"; do
    grep -qx "$wanted" <<<"$depends" || fail "Depends lacks '$wanted': $(field Depends)"
done
recommends=$(entries Recommends)
for wanted in qt6-wayland qt6-translations-l10n; do
    grep -qx "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $(field Recommends)"
done
while read -r alternatives; do
    # The machine that built the program runs it, so one of each entry's alternatives is a
    # package installed here; a misspelt name or a -dev package is not one a user's apt would want.
    found=no
    for name in $alternatives; do
        case "$name" in
            *-dev) fail "Depends names the build package $name" ;;
        esac
        if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
            found=yes
        fi
    done
    [ "$found" = yes ] || fail "Depends names '$alternatives', of which no package is installed here"
done <<<"$depends"

# lintian as a Debian developer runs it before an upload; any tag it shows fails, down to the
# pedantic ones. A tag the package overrides (with its reason) does not.
# A sanitizer build is made without _FORTIFY_SOURCE (tools/build.sh says why), and clang 14
# with it calls none of the C library's checked functions that lintian looks for; neither
# package is the one shipped, which the GCC build makes.
suppressed=()
[ "$kind" = plain ] || suppressed=(--suppress-tags hardening-no-fortify-functions)
if ! report=$(lintian -EvIL +pedantic --tag-display-limit 0 "${suppressed[@]}" \
    --fail-on error,warning,info,pedantic,experimental "$deb" 2>&1); then
    # lintian looks for misspelt words in all the program's bytes, its machine code too, where
    # GCC 14 writes a short text as immediate operands: "open fol" and the next instruction's
    # first byte read "open folL". A word counts where the program keeps its texts.
    objcopy -O binary --only-section=.rodata "$out/tree/usr/bin/zurario" "$out/rodata"
    texts=$(strings -a "$out/rodata")
    tags=$(grep -E '^[EWIPX]: ' <<<"$report") || true
    kept=()
    while read -r tag; do
        [ -n "$tag" ] || continue
        word=$(sed -En 's/^[EWIPX]: [^ ]+: spelling-error-in-binary ([^ ]+) .*/\1/p' <<<"$tag")
        if [ -n "$word" ] && ! grep -qF -- "$word" <<<"$texts"; then
            continue
        fi
        kept+=("$tag")
    done <<<"$tags"
    if [ -z "$tags" ] || [ ${#kept[@]} -gt 0 ]; then
        fail "lintian: $(if [ ${#kept[@]} -gt 0 ]; then printf '%s\n' "${kept[@]}"; else echo "$report"; fi)"
    fi
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "$(basename "$deb"): $(wc -l <<<"$files") files; Depends: $(field Depends)"
