// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>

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

/// Writes `bytes` to the file at `path` as another program would save it: to a temporary beside
/// it, then renamed over the name. Throws std::runtime_error.
void saveNewVersion(const std::string& path, const std::string& bytes);

/// Creates the file at `path` with `bytes`, or, with `append`, adds them at its end. Throws
/// std::runtime_error.
void writeFile(const std::string& path, const std::string& bytes, bool append = false);

/// A file system of one kind mounted at a folder, for a child in its own mount namespace
/// (inPrivateMountNamespace): it goes with the object, or with the child at the latest.
/// `scratch` is a folder outside the mount for images, keys and the folder a FUSE file system
/// shows. Throws std::runtime_error, saying what is missing, when it cannot be made here.
class MountedFileSystem {
public:
    MountedFileSystem(FileSystem kind, const std::string& scratch, const std::string& mountPoint);
    ~MountedFileSystem();
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    /// The folder a FUSE file system over a folder (bindfs, sshfs) shows, where another program
    /// on the same machine changes the files behind the mount's back; empty for the others.
    const std::string& backing() const { return m_backing; }

    /// Kills the FUSE daemon of a bindfs mount: every later call on the mount then fails with
    /// ENOTCONN, as when a phone is pulled out or a daemon crashes.
    void killDaemon();

private:
    void startSshd(const std::string& scratch);

    std::string m_mountPoint;
    std::string m_backing;
    pid_t m_daemon = -1;  ///< bindfs in the foreground
    pid_t m_sshd = -1;
    std::string m_loopDevice;  ///< set up for exfat-fuse, which needs a block device
};

}  // namespace testing_support
