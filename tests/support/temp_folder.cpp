// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    // Zero keeps nftw going, so one entry that cannot be removed does not save the rest from the
    // destructor's clean-up.
    return 0;
}

/// As removeEntry, but the first entry that cannot be removed stops the walk.
int removeEntryOrStop(const char* path, const struct stat*, int, struct FTW*) {
    // nftw hands the -1 back to its caller, and remove() then throws with the errno of the failed
    // removal.
    return ::remove(path) == 0 ? 0 : -1;
}

std::set<std::string> listFolder(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        fail("opendir " + folder);
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    ::closedir(dir);
    return names;
}

// A high-level FUSE file system (fusefat, bindfs, sshfs) shows a file that was removed while
// still open under a name of its own until the last descriptor is released, and the release
// reaches the daemon only after close() has returned: for a moment after the closing call such
// a name may still be listed, and then be gone before it is looked at. It is the library's
// name, not the folder's; a listing waits for it to go, on a deadline that only a file still
// open when it was removed reaches.
constexpr auto kStandInDeadline = std::chrono::seconds(20);

bool isFuseStandIn(const std::string& name) {
    return name.starts_with(".fuse_hidden");
}

bool isOnFuse(const std::string& folder) {
    constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;
    struct statfs fs;
    // A folder that statfs cannot examine counts as not on FUSE, and entries() then returns its
    // listing without waiting.
    return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == kFuseMagic;
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = "/tmp/folder-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    m_path = pattern;
}

// Once the delegated constructor is done the object counts as built, so a write that throws here
// still runs the destructor and the folder goes. No sub-folders are made, so the names must lie
// directly in the folder.
TempFolder::TempFolder(const Contents& files) : TempFolder() {
    for (const auto& [name, bytes] : files) {
        write(name, bytes);
    }
}

// FTW_DEPTH visits a folder's entries before the folder, which can only be removed empty. FTW_PHYS
// does not follow symbolic links, so what they point to outside is left alone.
TempFolder::~TempFolder() {
    ::nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TempFolder::write(const std::string& name, const std::string& bytes, mode_t mode) const {
    // O_EXCL refuses any existing name, even a symbolic link that points nowhere.
    const int fd = ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("create " + name);
    }
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty
    // content skips it and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            fail("write " + name);
        }
        done += static_cast<size_t>(n);
    }
    // fchmod is not subject to the umask: with a umask of 022, asking open for 0666 would give
    // 0644. Coming after the writes, it can also make the file read-only.
    if (::fchmod(fd, mode) != 0) {
        fail("chmod " + name);
    }
    ::close(fd);
}

std::string TempFolder::read(const std::string& name) const {
    const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("open " + name);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            fail("read " + name);
        }
        if (n == 0) {
            break;
        }
        // Appended by length, so zero bytes in the file are kept.
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void TempFolder::makeFolder(const std::string& name) const {
    if (::mkdir(pathOf(name).c_str(), 0755) != 0) {
        fail("mkdir " + name);
    }
}

void TempFolder::makeLink(const std::string& name, const std::string& target) const {
    if (::symlink(target.c_str(), pathOf(name).c_str()) != 0) {
        fail("symlink " + name);
    }
}

void TempFolder::makePipe(const std::string& name) const {
    if (::mkfifo(pathOf(name).c_str(), 0644) != 0) {
        fail("mkfifo " + name);
    }
}

void TempFolder::remove(const std::string& name) const {
    // A name that does not exist fails here too, as nftw cannot begin its walk.
    if (::nftw(pathOf(name).c_str(), removeEntryOrStop, 16, FTW_DEPTH | FTW_PHYS) != 0) {
        fail("remove " + name);
    }
}

std::string TempFolder::readLink(const std::string& name) const {
    char buffer[4096];
    const ssize_t n = ::readlink(pathOf(name).c_str(), buffer, sizeof buffer);
    if (n < 0) {
        fail("readlink " + name);
    }
    // readlink adds no ending zero, so the length comes from its return value.
    return std::string(buffer, static_cast<size_t>(n));
}

void TempFolder::setTimes(const std::string& name, timespec atime, timespec mtime) const {
    const timespec times[2] = {atime, mtime};
    if (::utimensat(AT_FDCWD, pathOf(name).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        fail("utimensat " + name);
    }
}

struct stat TempFolder::status(const std::string& name) const {
    struct stat st;
    if (::lstat(pathOf(name).c_str(), &st) != 0) {
        fail("lstat " + name);
    }
    return st;
}

bool TempFolder::exists(const std::string& name) const {
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link exists even when its target does not.
    return ::lstat(pathOf(name).c_str(), &st) == 0;
}

std::set<std::string> TempFolder::entries(const std::string& sub) const {
    const std::string folder = sub.empty() ? m_path : pathOf(sub);
    // Set once, outside the loop, so that repeated listings share one time limit.
    const auto deadline = std::chrono::steady_clock::now() + kStandInDeadline;
    for (;;) {
        std::set<std::string> names = listFolder(folder);
        const auto standIn = std::find_if(names.begin(), names.end(), isFuseStandIn);
        // The file system is asked about only when such a name turns up. Elsewhere than on FUSE it
        // is an ordinary name and is returned with the others.
        if (standIn == names.end() || !isOnFuse(folder)) {
            return names;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error(folder + " still holds " + *standIn +
                                     ", a file removed while it is still open");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

Contents TempFolder::contents(const std::string& sub) const {
    Contents result;
    for (const std::string& name : entries(sub)) {
        // Lookups need the path from the top folder, while the result is keyed by the bare name:
        // for sub "a", the file "a/b.jpg" is listed as "b.jpg". Two folders can thus be compared
        // directly.
        const std::string inFolder = sub.empty() ? name : sub + "/" + name;
        // status() does not follow links, so a link to a folder is shown as a link.
        const struct stat st = status(inFolder);
        if (S_ISDIR(st.st_mode)) {
            result[name] = kFolderMark;
        } else if (S_ISLNK(st.st_mode)) {
            result[name] = kLinkMark + readLink(inFolder);
        } else {
            result[name] = read(inFolder);
        }
    }
    return result;
}

std::string patternBytes(size_t size) {
    std::string bytes(size, '\0');
    // The start must not be zero, because the shifts and XORs below would then give zero for ever.
    // Being fixed, it gives the same bytes on every call, and a shorter block is the beginning of
    // a longer one.
    unsigned state = 2463534242u;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low 8 bits of the 32-bit state are kept.
        c = static_cast<char>(state);
    }
    return bytes;
}

}  // namespace testing_support
