// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// The file systems people number files on, each made for real by a test.
enum class FileSystem {
    kTmpfs,
    kExt4,          ///< through a loop image
    kBtrfs,         ///< through a loop image: clones, no-replace renames
    kBindfs,        ///< FUSE over a folder: no no-replace renames
    kBindfsCached,  ///< the same with long attribute and entry timeouts: stale sizes
    kExfat,         ///< exfat-fuse over an image: neither no-replace renames nor hard links
    kFat,           ///< fusefat over an image: no owners (chown answers ENOSYS)
    kSshfs,         ///< sshfs against an sshd this process starts on the loopback device
};

inline constexpr FileSystem kFileSystems[] = {
    FileSystem::kTmpfs,        FileSystem::kExt4,  FileSystem::kBtrfs, FileSystem::kBindfs,
    FileSystem::kBindfsCached, FileSystem::kExfat, FileSystem::kFat,   FileSystem::kSshfs,
};

const char* nameOf(FileSystem fileSystem);

/// How a FUSE daemon is run.
enum class FuseDaemon {
    kAsUsual,
    /// Single-threaded, in the foreground, logging every call (fusefat and bindfs only). A single
    /// thread handles the kernel's requests in the order they come, so the release of a descriptor
    /// that was closed comes before a later unlink of its name, which a daemon of many threads may
    /// turn round.
    kSingleThreadedLogged,
};

/// Writes `bytes` to the file at `path` as another program would save it: to a temporary beside
/// it, then renamed over the name, or, on a file system that renames only onto a free name, the
/// old version removed first. Throws std::runtime_error.
void saveNewVersion(const std::string& path, const std::string& bytes);

/// The ways a file system offers to give a file a name without the risk of replacing another,
/// found out by trying them in a folder of it, since FUSE drivers gain them from one version to
/// the next.
struct SafeNaming {
    bool noReplaceRename = false;  ///< renameat2(RENAME_NOREPLACE)
    bool hardLinks = false;
    /// Neither: the file operations write a copy straight into its new name.
    bool copiesWrittenIntoTheirNewName() const { return !noReplaceRename && !hardLinks; }
};

/// Tries both in `folder`. Throws std::runtime_error.
SafeNaming safeNamingIn(const std::string& folder);

/// Creates the file at `path` with `bytes`, or, with `append`, adds them at its end. Throws
/// std::runtime_error.
void writeFile(const std::string& path, const std::string& bytes, bool append = false);

/// A file system of one kind mounted at a folder, for a child in its own mount namespace
/// (inPrivateMountNamespace): it goes with the object, or with the child at the latest.
/// `scratch` is a folder outside the mount for images, keys and the folder a FUSE file system
/// shows. Throws std::runtime_error, saying what is missing, when it cannot be made here.
class MountedFileSystem {
public:
    MountedFileSystem(FileSystem kind, const std::string& scratch, const std::string& mountPoint,
                      FuseDaemon daemon = FuseDaemon::kAsUsual);
    ~MountedFileSystem();
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    /// The folder a FUSE file system over a folder (bindfs, sshfs) shows, where another program
    /// on the same machine changes the files behind the mount's back; empty for the others.
    const std::string& backing() const { return m_backing; }

    /// Kills the FUSE daemon of a bindfs mount: every later call on the mount then fails with
    /// ENOTCONN, as when a phone is pulled out or a daemon crashes.
    void killDaemon();

    /// The files, as paths inside the mount, that the FUSE library hid under a `.fuse_hidden…`
    /// name because they were removed while still open, in order; it removes such a name when
    /// the file's last descriptor is released. Read from the log of a daemon run
    /// kSingleThreadedLogged, which must name some removal; empty for the others. Throws
    /// std::runtime_error when the log names none.
    std::vector<std::string> filesHiddenWhileOpen() const;

private:
    void startDaemon(std::vector<std::string> argv, FuseDaemon daemon, const std::string& scratch);
    void startSshd(const std::string& scratch);

    std::string m_mountPoint;
    std::string m_backing;
    pid_t m_daemon = -1;  ///< bindfs, or a logged fusefat, in the foreground
    std::string m_log;    ///< what a logged daemon writes
    pid_t m_sshd = -1;
    std::string m_loopDevice;  ///< set up for exfat-fuse, which needs a block device
};

/// The file system of `kind` mounted as MountedFileSystem's constructor mounts it, or none when
/// it cannot be made here, having said why on stderr: for a test's child, which then returns
/// kCannotSetUp.
std::unique_ptr<MountedFileSystem> mountIfPossible(FileSystem kind, const std::string& scratch,
                                                   const std::string& mountPoint,
                                                   FuseDaemon daemon = FuseDaemon::kAsUsual);

}  // namespace testing_support
