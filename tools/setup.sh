#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the project needs that is not installed yet.
# Does nothing when everything is there; uses sudo when not run as root.
set -euo pipefail

packages=(
    # build
    g++ clang cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools
    # tests and benchmarks
    libgtest-dev
    # the stacks of a test that reaches its time limit
    gdb procps
    # the Japanese glyphs of the user interface, and the other Japanese faces a desktop may have,
    # which the window must fit in as well
    fonts-ipafont-gothic fonts-noto-cjk fonts-vlgothic fonts-dejavu-core
    # screenshots and window tests on a machine without a display, with a window manager too
    xvfb xauth openbox
    # the About box's X11 window state; the start-up benchmark watches the X display for the
    # first window and its paint
    libxcb1-dev libxcb-damage0-dev
    # Qt's own Japanese texts
    qt6-translations-l10n
    # window tests under a headless Wayland compositor as well; where no compositor gives a
    # window the focus, they stand in for it through Qt's platform interface (private headers)
    weston qt6-wayland qt6-base-private-dev
    # fault tests: file systems made for real, a FUSE mount that can be killed, FAT and exFAT
    # through FUSE, sshfs against an sshd on the loopback device
    e2fsprogs xfsprogs btrfs-progs bindfs util-linux mount
    exfat-fuse exfatprogs fusefat dosfstools sshfs openssh-server openssh-client
    # a FUSE file system of the tests' own, that holds a long pass where a test wants it
    libfuse3-dev
    # benchmark peers
    rename coreutils mmv
    # the format check lists the tree's files
    git
    # packaging
    dpkg-dev file appstream desktop-file-utils lintian
    # a desktop's launcher, to start the installed menu entry
    libglib2.0-bin
    # the command line's tests watch which folder the program reads
    inotify-tools
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
