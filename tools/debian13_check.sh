#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's test command on Debian 13, as a new user there runs it: in a Debian 13 root made
# afresh from Debian's packages (mmdebstrap), with the normal build and every test, a skipped
# test failing as in CI. Needs root, for the root's mounts and for the fault tests' own, and
# Debian's archive. CI runs it after the tests on this machine.
#
#   sudo bash tools/debian13_check.sh
#
# The packages it downloads are kept in ZURARIO_DEBIAN13_CACHE (/var/cache/zurario-debian13
# unless set) for the next run; ZURARIO_DEBIAN13_MIRROR names another Debian mirror. The root
# goes again however the check ends.
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "debian13_check: needs root (sudo bash tools/debian13_check.sh)" >&2
    exit 2
fi
mirror=${ZURARIO_DEBIAN13_MIRROR:-http://deb.debian.org/debian}
cache=${ZURARIO_DEBIAN13_CACHE:-/var/cache/zurario-debian13}

if ! command -v mmdebstrap >/dev/null; then
    echo "debian13_check: installing mmdebstrap"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends mmdebstrap
fi

work=$(mktemp -d "${TMPDIR:-/var/tmp}/zurario-debian13.XXXXXX")
root=$work/root
mounted() { grep -q " ${root}[/ ]" /proc/self/mountinfo; }
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    # Whatever the tests left running in the root (a FUSE daemon, a display server) would hold
    # its mounts: only processes whose root is this one are ended.
    for attempt in 1 2 3; do
        local left=()
        for proc in /proc/[0-9]*; do
            if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then
                left+=("${proc#/proc/}")
            fi
        done
        [ ${#left[@]} -eq 0 ] && break
        kill -KILL "${left[@]}" 2>/dev/null || true
        sleep 1
    done
    if mounted; then
        umount -R "$root" 2>/dev/null || umount -R -l "$root" || true
    fi
    if mounted; then
        echo "debian13_check: $root is still mounted; left in place" >&2
        status=1
    else
        # Never across a mount, should one have come back in between.
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The root has exactly what tools/setup.sh installs on top of Debian's smallest system, so the
# cache holds no more than a developer's machine downloads.
mkdir -p "$cache/partial"
echo "== Debian 13 root"
mmdebstrap --variant=minbase --skip=download/empty --skip=essential/unlink \
    --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
    --setup-hook="sync-in '$cache' /var/cache/apt/archives/" \
    --customize-hook="sync-out /var/cache/apt/archives '$cache'" \
    trixie "$root" "$mirror"

# Bound onto itself, the root is a mount of its own, which the tests' private mount namespaces
# need; what is mounted below it stays there (private), and nothing unmounted below it reaches
# the host's own /sys or /dev (slaves).
mount --bind "$root" "$root"
mount --make-rprivate "$root"
mount -t proc proc "$root/proc"
for dir in sys dev; do
    mount --rbind "/$dir" "$root/$dir"
    mount --make-rslave "$root/$dir"
done
mount --bind "$cache" "$root/var/cache/apt/archives"

# The tree as it is here, uncommitted changes too, as a repository of its own (the format check
# lists its files with git).
mkdir "$root/zurario"
(cd "$source_tree" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -C "$root/zurario" -xf -
git -C "$root/zurario" init -q
git -C "$root/zurario" add -A

echo "== Debian 13: bash tools/test.sh normal"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    ZURARIO_SKIPS_FAIL=1 bash -c 'cd /zurario && bash tools/test.sh normal; status=$?
        # The cache keeps only what Debian still offers, not every version ever downloaded.
        apt-get -qq autoclean; exit $status'
echo "debian13_check: the README's test command passed on Debian 13"
