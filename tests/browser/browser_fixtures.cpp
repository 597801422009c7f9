// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/browser/browser_fixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/errno_error.h"
#include "platform/folder_listing_posix.h"
#include "platform/folder_path.h"

// Gives browser tests two ways to meet folders that cannot be read: a real FUSE mount whose daemon
// is killed, and a listing that raises a chosen error. DeadMount checks what it needs, starts
// bindfs, waits until the mount appears or the daemon ends, and then kills the daemon while the
// mount stays in place. FaultyListing hands a read to PosixFolderListing unless the folder lies
// under the failing one.
extern char** environ;

namespace browser_testing {

namespace {

bool isMounted(const std::string& mountPoint) {
    std::ifstream mounts("/proc/self/mounts");
    std::string device;
    std::string point;
    std::string rest;
    // The first two fields are the device and the mount point; getline takes the rest, so the next
    // pass starts on a new line.
    while (mounts >> device >> point && std::getline(mounts, rest)) {
        if (point == mountPoint) {
            return true;
        }
    }
    return false;
}

// Why a dead mount cannot be made here, or empty.
std::string unavailableReason() {
    if (::geteuid() != 0) {
        return "FUSE mounts need root here";
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        return "no usable /dev/fuse";
    }
    if (::access("/usr/bin/bindfs", X_OK) != 0) {
        return "bindfs is not installed";
    }
    return {};
}

}  // namespace

DeadMount::DeadMount(const std::string& source, const std::string& mountPoint)
    : m_mountPoint(mountPoint) {
    if (const std::string reason = unavailableReason(); !reason.empty()) {
        throw std::runtime_error(reason);
    }
    // -f keeps bindfs in the foreground, so the child we start is the daemon itself.
    const char* argv[] = {"bindfs", "-f", source.c_str(), mountPoint.c_str(), nullptr};
    pid_t daemon = 0;
    const int spawned = ::posix_spawn(&daemon, "/usr/bin/bindfs", nullptr, nullptr,
                                      const_cast<char**>(argv), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        throw std::runtime_error(std::string("start bindfs: ") + std::strerror(spawned));
    }
    // Wait for the mount, or for bindfs to give up (a container that refuses mounts): the
    // mount table wakes a poll when it changes, the daemon's pidfd when the daemon ends.
    const int mounts = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    const int daemonFd = static_cast<int>(::syscall(SYS_pidfd_open, daemon, 0));
    if (mounts < 0 || daemonFd < 0) {
        ::kill(daemon, SIGKILL);
        ::waitpid(daemon, nullptr, 0);
        throw std::runtime_error(std::string("watch the mount: ") + std::strerror(errno));
    }
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The mount table was opened before this first check, so a mount that appears between a check
    // and the poll still wakes the poll.
    while (!isMounted(mountPoint) && !exited) {
        // Recomputed on each pass, so unrelated mount changes cannot stretch the ten seconds.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched[] = {{mounts, POLLPRI, 0}, {daemonFd, POLLIN, 0}};
        if (left.count() <= 0 || ::poll(watched, 2, int(left.count())) == 0) {
            break;  // neither within the time: bindfs hangs, and is killed below
        }
        exited = (watched[1].revents & POLLIN) != 0;
    }
    ::close(mounts);
    ::close(daemonFd);
    // The loop can end on the mount, the daemon's exit or the deadline; the table tells whether
    // there is a mount.
    const bool mounted = isMounted(mountPoint);
    if (!exited) {
        ::kill(daemon, SIGKILL);
        ::waitpid(daemon, nullptr, 0);
    }
    if (!mounted) {
        throw std::runtime_error("bindfs could not mount " + mountPoint);
    }
}

// A lazy detach works even while something still holds a folder of the mount open.
DeadMount::~DeadMount() {
    ::umount2(m_mountPoint.c_str(), MNT_DETACH);
}

std::vector<platform::ListingEntry> FaultyListing::files(const std::string& folder) {
    // Counted before the failure is raised, so failed reads count too.
    ++m_fileReads;
    m_fileReadFolders.push_back(folder);
    failIfAsked(folder);
    return platform::PosixFolderListing().files(folder);
}

std::vector<platform::ListingEntry> FaultyListing::subFolders(const std::string& folder) {
    if (m_reads == Reads::Both) {
        failIfAsked(folder);
    }
    return platform::PosixFolderListing().subFolders(folder);
}

void FaultyListing::failIfAsked(const std::string& folder) const {
    // An empty failing folder means no injected failure, which is how heal() ends one.
    if (!m_failingFolder.empty() && platform::isSameOrBelow(folder, m_failingFolder)) {
        throw platform::errnoError(m_errno, "injected failure for " + folder);
    }
}

}  // namespace browser_testing
