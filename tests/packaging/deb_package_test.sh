#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPack's Debian package holds exactly the installed tree under /usr, owned by root, and
# depends on Debian's runtime packages: the libraries the program links, Qt's platform plugins
# and the Japanese font, and nothing from a build.
#
#   deb_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
id=org.zurario.Zurario

tools=(dpkg-deb dpkg-shlibdeps "${CPACK:-cpack}")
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
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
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

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zurario ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"

# Depends as bare package names: "libc6 (>= 2.34), libqt6core6 (>= 6.4.0)" -> libc6 libqt6core6.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
for wanted in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-ipafont-gothic libc6 libstdc++6; do
    grep -qx "$wanted" <<<"$depends" || fail "Depends lacks $wanted: $(field Depends)"
done
for name in $depends; do
    # The machine that built the program runs it, so every dependency is a package installed
    # here; a misspelt name or a -dev package is not one that a user's apt would want.
    case "$name" in
        *-dev) fail "Depends names the build package $name" ;;
    esac
    dpkg-query -W "$name" >/dev/null 2>&1 || fail "Depends names $name, which is no package installed here"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "$(basename "$deb"): $(wc -l <<<"$files") files; Depends: $(field Depends)"
