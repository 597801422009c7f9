// SPDX-License-Identifier: GPL-3.0-or-later
#define FUSE_USE_VERSION 31
#include "tests/support/pausing_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {

// Serves a FUSE mount whose callbacks repeat each call on a backing folder and answer with 0, a
// byte count or a negated errno. libfuse's threads run these functions, which reach their object
// through the context's private data. Reads, renames and folder flushes first pass a gate in that
// object, where the thread sleeps while the test holds such calls. The gates, the counters and the
// test's own waits share one mutex and one condition variable, so each change that could end a
// wait notifies all waiters.
PausingFileSystem& self() {
    return *static_cast<PausingFileSystem*>(fuse_get_context()->private_data);
}

// FUSE paths start at the mount with a slash, so "/a.jpg" becomes the backing folder's path
// followed by "/a.jpg".
std::string real(const char* path) {
    return self().backingPath(path);
}

// Must wrap the system call directly: the temporary path strings in the argument live until the
// whole expression ends, so nothing can overwrite errno before it is read here.
int result(int returned) {
    return returned < 0 ? -errno : 0;
}

void* init(fuse_conn_info*, fuse_config* config) {
    // Every call comes here: nothing the kernel kept could hide a read from the gate.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // Without the page cache, a second read of the same bytes also reaches read(), and so the gate
    // and the byte count.
    config->direct_io = 1;
    // Reports the backing files' own inode numbers, so a file keeps its number across a rename.
    config->use_ino = 1;
    // libfuse makes this the private data of later calls; returning anything else would break
    // self().
    return fuse_get_context()->private_data;
}

// An open file is asked through its descriptor, which works even after its name has moved or gone.
// A path uses lstat, so a link is described itself, not its target.
int getattr(const char* path, struct stat* status, fuse_file_info* file) {
    return result(file != nullptr ? ::fstat(static_cast<int>(file->fh), status)
                                  : ::lstat(real(path).c_str(), status));
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    DIR* dir = ::opendir(real(path).c_str());
    if (dir == nullptr) {
        return -errno;
    }
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status = {};
        status.st_ino = entry->d_ino;
        status.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        // Offset 0 tells libfuse to gather the whole listing in one call, which is why the offset
        // argument goes unused.
        if (fill(buffer, entry->d_name, &status, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) {
            break;
        }
    }
    ::closedir(dir);
    return 0;
}

int openFile(const char* path, fuse_file_info* file) {
    const int fd = ::open(real(path).c_str(), file->flags);
    if (fd < 0) {
        return -errno;
    }
    // The descriptor travels in the handle to the later calls on this file, until release() closes
    // it.
    file->fh = static_cast<uint64_t>(fd);
    file->direct_io = 1;
    return 0;
}

int create(const char* path, mode_t mode, fuse_file_info* file) {
    const int fd = ::open(real(path).c_str(), file->flags | O_CREAT, mode);
    if (fd < 0) {
        return -errno;
    }
    file->fh = static_cast<uint64_t>(fd);
    file->direct_io = 1;
    return 0;
}

int read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    // The gate comes before the data is fetched, so a held read returns what the file holds once
    // it is let go.
    self().passGate(true);
    const ssize_t n = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    if (n < 0) {
        return -errno;
    }
    self().countRead(n);
    self().paceRead(n);
    return static_cast<int>(n);
}

int write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t n = ::pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int release(const char*, fuse_file_info* file) {
    ::close(static_cast<int>(file->fh));
    return 0;
}

int fsync(const char*, int dataOnly, fuse_file_info* file) {
    const int fd = static_cast<int>(file->fh);
    return result(dataOnly != 0 ? ::fdatasync(fd) : ::fsync(fd));
}

// Counted, so that the file system is not taken down while the kernel still has a folder's
// release to send (libfuse would lose what it keeps for the open folder).
int opendir(const char*, fuse_file_info*) {
    self().countOpenFolder(1);
    return 0;
}

int releasedir(const char*, fuse_file_info*) {
    self().countOpenFolder(-1);
    return 0;
}

int fsyncdir(const char* path, int dataOnly, fuse_file_info*) {
    // Held before anything is flushed. The folder is opened afresh below because opendir() keeps
    // no descriptor.
    self().passFolderFlushGate();
    const int fd = ::open(real(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    // Turned into a result before the close, whose own errno could otherwise replace the flush's.
    const int done = result(dataOnly != 0 ? ::fdatasync(fd) : ::fsync(fd));
    ::close(fd);
    return done;
}

// A rename held at the gate has changed neither name yet. renameat2 carries the flags, such as
// RENAME_NOREPLACE, which plain rename cannot take.
int rename(const char* from, const char* to, unsigned int flags) {
    self().passGate(false);
    return result(::renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
}

int link(const char* from, const char* to) {
    return result(::link(real(from).c_str(), real(to).c_str()));
}

int unlink(const char* path) {
    return result(::unlink(real(path).c_str()));
}

int mkdir(const char* path, mode_t mode) {
    return result(::mkdir(real(path).c_str(), mode));
}

int rmdir(const char* path) {
    return result(::rmdir(real(path).c_str()));
}

// The target is stored as given, not mapped to the backing folder, so readlink() gives the same
// text back.
int symlink(const char* target, const char* path) {
    return result(::symlink(target, real(path).c_str()));
}

int readlink(const char* path, char* buffer, size_t size) {
    // The system call adds no terminator, so one byte is kept back for it.
    const ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
    if (n < 0) {
        return -errno;
    }
    buffer[n] = '\0';
    return 0;
}

int chmod(const char* path, mode_t mode, fuse_file_info* file) {
    return result(file != nullptr ? ::fchmod(static_cast<int>(file->fh), mode)
                                  : ::chmod(real(path).c_str(), mode));
}

int chown(const char* path, uid_t user, gid_t group, fuse_file_info* file) {
    return result(file != nullptr ? ::fchown(static_cast<int>(file->fh), user, group)
                                  : ::lchown(real(path).c_str(), user, group));
}

int utimens(const char* path, const timespec times[2], fuse_file_info* file) {
    return result(file != nullptr
                      ? ::futimens(static_cast<int>(file->fh), times)
                      : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int truncate(const char* path, off_t size, fuse_file_info* file) {
    return result(file != nullptr ? ::ftruncate(static_cast<int>(file->fh), size)
                                  : ::truncate(real(path).c_str(), size));
}

int statfs(const char* path, struct statvfs* status) {
    return result(::statvfs(real(path).c_str(), status));
}

fuse_operations operations() {
    fuse_operations ops{};
    ops.init = init;
    ops.getattr = getattr;
    ops.readdir = readdir;
    ops.open = openFile;
    ops.create = create;
    ops.read = read;
    ops.write = write;
    ops.release = release;
    ops.fsync = fsync;
    ops.fsyncdir = fsyncdir;
    ops.opendir = opendir;
    ops.releasedir = releasedir;
    ops.rename = rename;
    ops.link = link;
    ops.unlink = unlink;
    ops.mkdir = mkdir;
    ops.rmdir = rmdir;
    ops.symlink = symlink;
    ops.readlink = readlink;
    ops.chmod = chmod;
    ops.chown = chown;
    ops.utimens = utimens;
    ops.truncate = truncate;
    ops.statfs = statfs;
    return ops;
}

// mkdtemp writes the chosen name over the X's, hence the copy of the pattern.
std::string freshFolder(const std::string& pattern) {
    std::string path = pattern;
    if (::mkdtemp(path.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder: " + std::string(std::strerror(errno)));
    }
    return path;
}

}  // namespace

// The new namespace starts with the old one's propagation settings; unless every mount is made
// private, a mount made here could still spread to the parent namespace.
bool PausingFileSystem::enterPrivateMountNamespace() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

PausingFileSystem::PausingFileSystem()
    : m_root(freshFolder("/tmp/pausing-fs-XXXXXX")),
      m_mountPoint(m_root + "/mount"),
      m_backing(m_root + "/backing") {
    if (::mkdir(m_mountPoint.c_str(), 0755) != 0 || ::mkdir(m_backing.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot make the folders under " + m_root);
    }
    static const fuse_operations kOperations = operations();
    char program[] = "pausing_fs";
    char* argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    m_fuse = fuse_new(&args, &kOperations, sizeof kOperations, this);
    fuse_opt_free_args(&args);
    if (m_fuse == nullptr || fuse_mount(m_fuse, m_mountPoint.c_str()) != 0) {
        // A constructor that throws gets no destructor call, so the handle and the folders are
        // cleared up here.
        if (m_fuse != nullptr) {
            fuse_destroy(m_fuse);
        }
        std::filesystem::remove_all(m_root);
        throw std::runtime_error("cannot mount a FUSE file system (needs /dev/fuse and root)");
    }
    // Several threads serve the mount, so a call asleep at a gate does not stop the others from
    // being answered.
    m_loop = std::thread([this] { fuse_loop_mt(m_fuse, 0); });
}

PausingFileSystem::~PausingFileSystem() {
    // The order matters: a callback asleep at a gate would keep the loop from ending, and the join
    // from returning. The handle is destroyed only after the loop has stopped using it.
    release();
    {
        // A folder closed a moment ago has its release on the way; it is not waited for longer
        // than any release takes, so that a stuck kernel does not hang the test.
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_openFolders == 0; });
    }
    fuse_exit(m_fuse);
    fuse_unmount(m_fuse);
    m_loop.join();
    fuse_destroy(m_fuse);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void PausingFileSystem::hold() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_held = true;
}

// Counts from the mounting, not from this call: with 500 bytes already read, holdAfter(300) holds
// the very next read.
void PausingFileSystem::holdAfter(long long bytes) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_holdAt = bytes;
}

void PausingFileSystem::holdRenamesAfter(int renames) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_renamesToPass = renames;
}

void PausingFileSystem::holdFolderFlushes() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_holdFolderFlushes = true;
}

// Clears every hold before waking the waiters, which test their conditions again. The read rate
// and the byte count stay as they are.
void PausingFileSystem::release() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_held = false;
    m_holdFolderFlushes = false;
    m_holdAt = -1;
    m_renamesToPass = -1;
    m_changed.notify_all();
}

// A released call is counted until its thread has woken, so this may stay above 0 briefly after
// release().
int PausingFileSystem::heldCalls() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_waiting;
}

bool PausingFileSystem::waitForHeldCall(std::chrono::milliseconds longest) const {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, longest, [&] { return m_waiting > 0; });
}

long long PausingFileSystem::bytesRead() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_bytesRead;
}

void PausingFileSystem::passGate(bool isRead) {
    std::unique_lock<std::mutex> lock(m_lock);
    // After holdRenamesAfter(2), two renames take the count to 1 and 0, and the third waits; -1
    // means no limit.
    if (!isRead && m_renamesToPass > 0) {
        --m_renamesToPass;
        return;
    }
    // Bytes are counted after each read, so with holdAfter(100) and successive reads of 64, those
    // starting at totals 0 and 64 pass and the one at 128 waits.
    const auto held = [&] {
        return m_held || (isRead && m_holdAt >= 0 && m_bytesRead >= m_holdAt) ||
               (!isRead && m_renamesToPass == 0);
    };
    if (!held()) {
        return;
    }
    ++m_waiting;
    // Wakes waitForHeldCall(), which sleeps on the same condition variable.
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !held(); });
    --m_waiting;
}

void PausingFileSystem::limitReadRate(long long bytesPerSecond) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_readRate = bytesPerSecond;
    // Starts the line empty, so no delay queued under an earlier rate carries over.
    m_readFree = std::chrono::steady_clock::now();
}

// At 1,000,000 bytes a second, two reads of 131,072 bytes arriving together on an idle line end
// after about 131 and 262 ms.
void PausingFileSystem::paceRead(long long bytes) {
    std::chrono::steady_clock::time_point done;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_readRate <= 0) {
            return;
        }
        // The reads queue on one line of the given speed, as on a share's link.
        m_readFree = std::max(m_readFree, std::chrono::steady_clock::now()) +
                     std::chrono::nanoseconds(bytes * 1'000'000'000LL / m_readRate);
        done = m_readFree;
    }
    // Sleeps without the lock, so other calls and the test can go on.
    std::this_thread::sleep_until(done);
}

// Obeys only holdFolderFlushes(); hold() does not stop a flush.
void PausingFileSystem::passFolderFlushGate() {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_holdFolderFlushes) {
        return;
    }
    ++m_waiting;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_holdFolderFlushes; });
    --m_waiting;
}

void PausingFileSystem::countOpenFolder(int change) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_openFolders += change;
    m_changed.notify_all();
}

void PausingFileSystem::countRead(long long bytes) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_bytesRead += bytes;
}

}  // namespace testing_support
