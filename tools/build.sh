#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one build folder, everything or the targets named:
#   tools/build.sh [normal|sanitize|release|clang|core] [TARGET...]
#
#   normal    build/           the developers' build, and the one the Debian package is made from
#   sanitize  build-sanitize/  under AddressSanitizer and UndefinedBehaviorSanitizer
#   release   build-release/   CMake's Release build, with no flags but the project's own
#   clang     build-clang/     built with clang instead of GCC
#   core      build-core/      engine/ and platform/ and their tests alone, as on a machine without Qt
#
# Warnings are errors in every one of them. All but the Release build take the flags Debian's own
# packages are built with (dpkg-buildflags, with every hardening feature on), as a Debian package
# build hands them to CMake; the sanitizer build leaves out _FORTIFY_SOURCE, whose checked copies
# of the C library's functions would hide errors from AddressSanitizer. The Release build is
# configured as a newcomer's plain `cmake` is, so that the project's own hardening is checked
# (the package test's lintian run) where nobody passes flags.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
shift || true
# The GUI is required here, but in the core build: a missing Qt must stop these builds, not
# leave the windows out.
gui=ON
flags=()
hardening=+all
case "$kind" in
    normal)   dir=build ;;
    sanitize) dir=build-sanitize; hardening=+all,-fortify; flags+=(-DZURARIO_SANITIZE=ON -DZURARIO_BENCH=OFF) ;;
    release)  dir=build-release;  flags+=(-DCMAKE_BUILD_TYPE=Release); hardening= ;;
    clang)    dir=build-clang;    flags+=(-DCMAKE_CXX_COMPILER=clang++) ;;
    core)     dir=build-core;     gui=OFF ;;
    *) echo "usage: tools/build.sh [normal|sanitize|release|clang|core] [TARGET...]" >&2; exit 2 ;;
esac
flags+=(-DZURARIO_WERROR=ON "-DZURARIO_GUI=$gui")
if [ -n "$hardening" ]; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=$hardening
    # CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) join the compiler's.
    flags+=("-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
            "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
            "-DCMAKE_SHARED_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
fi
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" "${targets[@]}"
