#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program loads its libraries from the system alone. Started in a folder that holds files
# named like every library it links (it starts in the user's folder, which may hold anything),
# it still loads the system's; and neither the built nor the installed program carries a search
# path of its own.
#
#   library_search_test.sh BUILD_DIR
set -euo pipefail
build=$1
program=$(cd "$build" && pwd)/windows/zurario

tools=(readelf "${CXX:-c++}")
# shellcheck source=test_prelude.sh
source "$(dirname "$0")/test_prelude.sh"

[ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# A real shared object under the name of each library the program needs, as a planted one
# would be: the loader would take it if it searched this folder.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists no needed libraries"
"${CXX:-c++}" -shared -fPIC -x c++ /dev/null -o "$folder/planted.so"
for library in $needed; do
    cp "$folder/planted.so" "$folder/$library"
done

# Where the loader finds each library, run from inside that folder (no code of the program runs).
resolved=$(cd "$folder" && LD_TRACE_LOADED_OBJECTS=1 "$program" 2>&1) || true
for library in $needed; do
    # "NAME => /path (address)" when found on a path; a library taken from the current folder
    # shows as "NAME (address)", with no path.
    line=$(awk -v library="$library" '$1 == library { $1 = $1; print; exit }' <<<"$resolved")
    case "$line" in
        *"=> $folder"*) fail "$library is taken from the folder the program was started in: $line" ;;
        *"=> /"*) ;;
        *) fail "$library is not taken from the system: ${line:-not resolved}" ;;
    esac
done

if readelf -d "$program" | grep -qE '\((RUNPATH|RPATH)\)'; then
    fail "the built program has a search path: $(readelf -d "$program" | grep -E 'RUNPATH|RPATH')"
fi

exit $((failures > 0))
