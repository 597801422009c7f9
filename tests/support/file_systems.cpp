// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/file_systems.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/system_program.h"

namespace testing_support {

namespace {

// Mounts real file systems for tests and takes them down again. MountedFileSystem's constructor
// prepares an image or a backing folder under scratch, drives the system's own tools through
// run(), which turns an unclean exit into a std::runtime_error naming the command, and finishes by
// checking that something really is mounted. Daemons kept in the foreground are started without
// waiting for their exit, polled with waitFor() and remembered by pid, so that the destructor can
// unmount first and kill them afterwards. The free functions write, replace and probe files with
// plain system calls on whatever file system holds the path.
void run(const std::vector<std::string>& argv) {
    if (!exitedCleanly(startSystemProgram(argv))) {
        std::string line;
        for (const std::string& arg : argv) {
            line += arg + " ";
        }
        throw std::runtime_error("failed: " + line);
    }
}

// The root of a mount has another device number than the folder above it, so differing st_dev
// values mean something is mounted here. A failing stat, as on a mount whose daemon has died,
// counts as not mounted.
bool isMountPoint(const std::string& path) {
    struct stat here;
    struct stat parent;
    return ::stat(path.c_str(), &here) == 0 && ::stat((path + "/..").c_str(), &parent) == 0 &&
           here.st_dev != parent.st_dev;
}

// Waits for `ready` on a deadline that only a broken machine reaches, checking after each short
// pause; the condition is what is waited for, not the time.
template <typename Ready>
bool waitFor(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        // The deadline is looked at only after ready() has said no, so the condition is tested at
        // least once.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A folder that exists already is fine: /run/sshd may be there before the test.
void makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        throw std::runtime_error("mkdir " + path + ": " + std::strerror(errno));
    }
}

// truncate only sets the length, so the image is sparse and takes up disk space only as mkfs and
// the tests write to it.
void makeImage(const std::string& image, int megabytes) {
    run({"truncate", "-s", std::to_string(megabytes) + "M", image});
}

// A port on the loopback device that nothing listens on now.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays zero from the value initialization, which makes bind pick a free one;
    // getsockname then reads back which.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok) {
        throw std::runtime_error("no free loopback port");
    }
    return ntohs(address.sin_port);
}

// Tells whether a listener is there by connecting and hanging up at once. On the loopback device a
// port without a listener refuses immediately, so waitFor() can call this in a loop.
bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

void stop(pid_t& pid) {
    // The guard matters because kill() with -1 would signal every process it may. Setting pid to
    // -1 after reaping makes a second stop() do nothing, as when the destructor follows
    // killDaemon().
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

}  // namespace

void writeFile(const std::string& path, const std::string& bytes, bool append) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0) {
        throw std::runtime_error("open " + path + ": " + std::strerror(errno));
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than asked: with 10 bytes and a first result of 4, done
        // becomes 4 and the next call offers the remaining 6.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("write " + path + ": " + std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
    // A FUSE or network file system may report a failed write only when the descriptor is closed,
    // so this result counts too.
    if (::close(fd) != 0) {
        throw std::runtime_error("close " + path + ": " + std::strerror(errno));
    }
}

void saveNewVersion(const std::string& path, const std::string& bytes) {
    const std::size_t slash = path.rfind('/');
    // The temporary must be in the same folder, since rename cannot cross file systems: "/m/a.jpg"
    // gives "/m/.saving-a.jpg". Without a slash, rfind returns npos, npos + 1 wraps to 0, and
    // "a.jpg" gives ".saving-a.jpg".
    const std::string temporary = path.substr(0, slash + 1) + ".saving-" + path.substr(slash + 1);
    writeFile(temporary, bytes);
    if (::rename(temporary.c_str(), path.c_str()) == 0) {
        return;
    }
    // fusefat refuses to rename onto a name that is taken.
    if (errno != EEXIST || ::unlink(path.c_str()) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("rename over " + path + ": " + std::strerror(errno));
    }
}

SafeNaming safeNamingIn(const std::string& folder) {
    const std::string from = folder + "/.probe-from";
    const std::string to = folder + "/.probe-to";
    SafeNaming naming;
    writeFile(from, "");
    // The link must be tried first, as it leaves the source in place, and its new name is removed
    // before the rename, which would otherwise fail on a taken name and look unsupported.
    naming.hardLinks = ::link(from.c_str(), to.c_str()) == 0;
    ::unlink(to.c_str());
    naming.noReplaceRename =
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    ::unlink(to.c_str());
    ::unlink(from.c_str());
    return naming;
}

const char* nameOf(FileSystem fileSystem) {
    switch (fileSystem) {
        case FileSystem::kTmpfs:
            return "tmpfs";
        case FileSystem::kExt4:
            return "ext4";
        case FileSystem::kBtrfs:
            return "btrfs";
        case FileSystem::kBindfs:
            return "bindfs";
        case FileSystem::kBindfsCached:
            return "bindfs with attr_timeout";
        case FileSystem::kExfat:
            return "exFAT through exfat-fuse";
        case FileSystem::kFat:
            return "FAT through fusefat";
        case FileSystem::kSshfs:
            return "sshfs";
    }
    return "";
}

MountedFileSystem::MountedFileSystem(FileSystem kind, const std::string& scratch,
                                     const std::string& mountPoint, FuseDaemon daemon)
    : m_mountPoint(mountPoint) {
    // Checked before anything is created, so that the message names the real cause rather than the
    // first tool that fails.
    if (::geteuid() != 0) {
        throw std::runtime_error("mounting needs root");
    }
    const std::string image = scratch + "/image";
    switch (kind) {
        case FileSystem::kTmpfs:
            if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64m") != 0) {
                throw std::runtime_error(std::string("mount tmpfs: ") + std::strerror(errno));
            }
            break;
        case FileSystem::kExt4:
            makeImage(image, 32);
            run({"mkfs.ext4", "-qF", image});
            // With "-o loop", mount sets up the loop device itself and it is released with the
            // mount, so m_loopDevice stays empty for ext4 and btrfs.
            run({"mount", "-o", "loop", image, mountPoint});
            break;
        case FileSystem::kBtrfs:
            // btrfs needs more room for its own structures than the other file systems here, hence
            // the larger image.
            makeImage(image, 128);
            run({"mkfs.btrfs", "-q", "-f", image});
            run({"mount", "-o", "loop", image, mountPoint});
            break;
        case FileSystem::kBindfs:
        case FileSystem::kBindfsCached: {
            m_backing = scratch + "/backing";
            makeFolder(m_backing);
            // "-f" keeps bindfs in the foreground, so the pid startDaemon() records is that of the
            // daemon itself.
            std::vector<std::string> argv = {"bindfs", "-f"};
            if (kind == FileSystem::kBindfsCached) {
                // For 1000 seconds the kernel may answer from its cache, so a change made through
                // backing() can go unseen in the mount.
                argv.insert(argv.end(), {"-o", "attr_timeout=1000,entry_timeout=1000"});
            }
            argv.insert(argv.end(), {m_backing, mountPoint});
            startDaemon(argv, daemon, scratch);
            break;
        }
        case FileSystem::kExfat: {
            makeImage(image, 32);
            run({"mkfs.exfat", image});
            // Run by root, exfat-fuse wants a block device, not an image file.
            const std::string named = scratch + "/loop-device";
            // run() hands back no output, so the shell writes the name of the device that losetup
            // chose, such as /dev/loop0, to a file that is read next.
            run({"sh", "-c", "losetup --find --show '" + image + "' > '" + named + "'"});
            std::ifstream(named) >> m_loopDevice;
            run({"mount.exfat-fuse", m_loopDevice, mountPoint});
            break;
        }
        case FileSystem::kFat:
            makeImage(image, 32);
            run({"mkfs.vfat", image});
            // Only the logged fusefat stays a child of this process. The usual one puts itself in
            // the background, so run() can wait for the command to end, and m_daemon stays -1.
            if (daemon == FuseDaemon::kSingleThreadedLogged) {
                startDaemon({"fusefat", "-o", "rw+", image, mountPoint}, daemon, scratch);
            } else {
                run({"fusefat", "-o", "rw+", image, mountPoint});
            }
            break;
        case FileSystem::kSshfs:
            startSshd(scratch);
            break;
    }
    // A last check for every kind, since a tool can exit cleanly without leaving a mount behind.
    if (!isMountPoint(mountPoint)) {
        throw std::runtime_error(std::string(nameOf(kind)) + " is not mounted");
    }
}

void MountedFileSystem::startDaemon(std::vector<std::string> argv, FuseDaemon daemon,
                                    const std::string& scratch) {
    if (daemon == FuseDaemon::kSingleThreadedLogged) {
        // The library's options for both: debug output (which keeps it in the foreground) on
        // one thread, the log being the daemon's standard error.
        m_log = scratch + "/daemon.log";
        // exec makes the daemon take over the shell's pid; otherwise stop() would kill the shell
        // and leave the daemon running. {"bindfs", "-f", "/s/backing", "/m"} becomes: exec bindfs
        // -d -s '-f' '/s/backing' '/m' 2>'/s/daemon.log'. The single quotes keep spaces together,
        // so no argument may itself contain one.
        std::string command = "exec " + argv[0] + " -d -s";
        for (size_t i = 1; i < argv.size(); ++i) {
            command += " '" + argv[i] + "'";
        }
        argv = {"sh", "-c", command + " 2>'" + m_log + "'"};
    }
    m_daemon = startSystemProgram(argv);
    // waitpid with WNOHANG returns 0 while the daemon runs and its pid once it has exited, so a
    // daemon that fails at once ends the wait early. The mount is therefore tested again
    // afterwards to tell the two outcomes apart.
    if (!waitFor([&] {
            return isMountPoint(m_mountPoint) || ::waitpid(m_daemon, nullptr, WNOHANG) == m_daemon;
        }) ||
        !isMountPoint(m_mountPoint)) {
        throw std::runtime_error("the FUSE daemon did not mount");
    }
}

void MountedFileSystem::startSshd(const std::string& scratch) {
    // A throwaway host key and user key, an sshd that knows only them and listens only on the
    // loopback device, and sshfs logging in with the user key.
    const std::string keys = scratch + "/ssh";
    makeFolder(keys);
    makeFolder("/run/sshd");  // the privilege-separation folder sshd insists on
    run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", keys + "/host"});
    run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", keys + "/user"});
    run({"cp", keys + "/user.pub", keys + "/authorized"});
    const int port = freeLoopbackPort();
    {
        // The inner scope closes the stream, so the whole configuration is on disk before sshd
        // reads it.
        std::ofstream config(keys + "/sshd_config");
        config << "Port " << port << "\nListenAddress 127.0.0.1\nHostKey " << keys
               << "/host\nAuthorizedKeysFile " << keys
               << "/authorized\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                  "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\nPidFile none\n"
                  "Subsystem sftp internal-sftp\n";
        if (!config) {
            throw std::runtime_error("cannot write the sshd configuration");
        }
    }
    // sshd insists on being started by its absolute path. "-D" keeps it from detaching, so m_sshd
    // is the process to kill, and "-e" sends its log to standard error.
    m_sshd = startSystemProgram({"/usr/sbin/sshd", "-D", "-e", "-f", keys + "/sshd_config"});
    if (!waitFor([&] { return accepts(port) || ::waitpid(m_sshd, nullptr, WNOHANG) == m_sshd; }) ||
        !accepts(port)) {
        throw std::runtime_error("sshd did not start");
    }
    m_backing = scratch + "/backing";
    makeFolder(m_backing);
    // BatchMode makes ssh fail instead of waiting for an answer nobody will type. sshfs goes to
    // the background once mounted, so its pid is not kept and killDaemon() has no effect on it.
    run({"sshfs", "-p", std::to_string(port), "-o",
         "IdentityFile=" + keys + "/user" +
             ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes",
         "root@127.0.0.1:" + m_backing, m_mountPoint});
}

MountedFileSystem::~MountedFileSystem() {
    // Loop devices belong to the whole machine: this one must go when the mount has.
    ::umount2(m_mountPoint.c_str(), m_loopDevice.empty() ? MNT_DETACH : 0);
    // The daemons go only after the unmount, which may still need them to answer.
    stop(m_daemon);
    stop(m_sshd);
    if (!m_loopDevice.empty()) {
        // An exception leaving a destructor would end the process, so a failed detach is only
        // reported.
        try {
            run({"losetup", "-d", m_loopDevice});
        } catch (const std::runtime_error&) {
            std::fprintf(stderr, "could not detach %s\n", m_loopDevice.c_str());
        }
    }
}

// The dead mount stays in place until the destructor unmounts it.
void MountedFileSystem::killDaemon() {
    stop(m_daemon);
}

std::vector<std::string> MountedFileSystem::filesHiddenWhileOpen() const {
    // In its log the library names each call it makes of the file system, hiding included:
    // "rename /folder/name /folder/.fuse_hidden0000000200000001".
    std::vector<std::string> hidden;
    if (m_log.empty()) {
        return hidden;
    }
    std::ifstream log(m_log);
    bool removals = false;
    for (std::string line; std::getline(log, line);) {
        // Remembers whether any removal was logged at all, which separates "nothing was hidden"
        // from a log in another format.
        removals = removals || line.find("unlink /") != std::string::npos;
        const size_t call = line.find("rename /");
        if (call == std::string::npos) {
            continue;
        }
        // Skipping the 7 characters of "rename " leaves "/folder/name /folder/.fuse_hidden…",
        // which is split at white space into from and to. Paths in a logged mount must therefore
        // contain no spaces.
        std::istringstream names(line.substr(call + 7));
        std::string from;
        std::string to;
        // Only the last part of the new path is compared, so an ordinary rename inside a folder
        // with such a name is not counted.
        if (names >> from >> to && to.substr(to.rfind('/') + 1).starts_with(".fuse_hidden")) {
            hidden.push_back(from);
        }
    }
    // A log that names no removal at all is not one this reading understands.
    if (!removals) {
        throw std::runtime_error(m_log + " names no unlink: the daemon's log is not understood");
    }
    return hidden;
}

std::unique_ptr<MountedFileSystem> mountIfPossible(FileSystem kind, const std::string& scratch,
                                                   const std::string& mountPoint,
                                                   FuseDaemon daemon) {
    // Only std::runtime_error means that the mount cannot be made here; other exceptions, such as
    // std::bad_alloc, pass through.
    try {
        return std::make_unique<MountedFileSystem>(kind, scratch, mountPoint, daemon);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "cannot set up %s: %s\n", nameOf(kind), error.what());
        return nullptr;
    }
}

}  // namespace testing_support
