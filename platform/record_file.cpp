// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/errno_error.h"

namespace platform {

namespace {

// Keeps one locked file per record and finds the ones whose lock nobody holds any more. The first
// save() goes through create(), which leaves the open descriptor in m_fd and the name in m_path;
// later save() and amend() calls write through that descriptor and flush before they return. The
// lock lives as long as the descriptor, so abandonedRecords() can take it only once the writer has
// closed the file or ended. It then hands the lock on with each record it returns.
constexpr char kSuffix[] = ".record";

// Makes `path` and its missing parents, each only for its user.
void makeFolders(const std::string& path) {
    // The search starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b" when no slash
    // is left. Folders that exist already are accepted with the mode they have.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            throw errnoError(errno, "make the record's folder");
        }
        if (slash == std::string::npos) {
            break;
        }
    }
}

void writeAll(int fd, const std::string& bytes, off_t offset) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                   offset + static_cast<off_t>(written));
        // A write may be cut short or interrupted, so the loop goes on from the bytes that did
        // reach the file.
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw errnoError(errno, "write the record");
        }
        written += static_cast<std::size_t>(n);
    }
}

void flush(int fd, const char* what) {
    if (::fdatasync(fd) != 0) {
        throw errnoError(errno, what);
    }
}

bool endsWith(const std::string& name, const std::string& end) {
    // The strict comparison leaves out a name that is nothing but the ending.
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// An empty file gives an empty string; nullopt means that reading failed.
std::optional<std::string> readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

RecordFile::RecordFile(std::string folder) : m_folder(std::move(folder)) {}

std::string RecordFile::defaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // An unset, empty or relative value is passed over, so the folder never depends on the working
    // directory.
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/zurario";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] == '/' ? home : "/tmp") + "/.local/state/zurario";
}

// The file is made and locked under a name that no start of the program looks at, and only then
// given its own: a start never sees it unlocked.
void RecordFile::create() {
    makeFolders(m_folder);
    for (int attempt = 0;; ++attempt) {
        const std::string name =
            "pass-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const std::string making = m_folder + "/" + name + ".new";
        UniqueFd fd(::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST && attempt < 1000) {
                continue;
            }
            throw errnoError(errno, "make the record");
        }
        const std::string path = m_folder + "/" + name + kSuffix;
        // The lock belongs to the open file, not to its name, so it survives the rename. A process
        // id can come round again: if pass-4321-0.record is left from an earlier process, the
        // rename fails with EEXIST and the next attempt tries pass-4321-1.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
            // Kept before unlink, which may overwrite errno.
            const int error = errno;
            ::unlink(making.c_str());
            if (error == EEXIST && attempt < 1000) {
                continue;
            }
            throw errnoError(error, "make the record");
        }
        m_fd = std::move(fd);
        m_path = path;
        break;
    }
    // Flushing the file does not cover its entry in the folder, so the new name needs a flush of
    // its own to survive a crash.
    const UniqueFd folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() || ::fsync(folder.get()) != 0) {
        throw errnoError(errno, "flush the record's folder");
    }
}

void RecordFile::save(const std::string& text) {
    if (!m_fd.valid()) {
        create();
    }
    // Emptied first, or a shorter text would keep the tail of a longer one before it.
    if (::ftruncate(m_fd.get(), 0) != 0) {
        throw errnoError(errno, "empty the record");
    }
    writeAll(m_fd.get(), text, 0);
    flush(m_fd.get(), "flush the record");
}

void RecordFile::amend(std::size_t offset, const std::string& bytes) {
    if (!m_fd.valid()) {
        throw engine::PlatformError(engine::kFileNotFound, "amend the record: there is none");
    }
    // Overwrites in place without truncating: 3 bytes at offset 10 replace bytes 10 to 12 and
    // leave the rest.
    writeAll(m_fd.get(), bytes, static_cast<off_t>(offset));
    flush(m_fd.get(), "flush the record");
}

void RecordFile::remove() noexcept {
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
    }
    // Closed only after the name is gone, so no start finds the record unlocked; a later save()
    // makes a new file.
    m_fd.reset();
    m_path.clear();
}

std::vector<AbandonedRecord> abandonedRecords(const std::string& folder) {
    std::vector<std::pair<timespec, AbandonedRecord>> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!endsWith(name, kSuffix)) {
            continue;
        }
        const std::string path = folder + "/" + name;
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;  // held by a program that runs, or not ours to read
        }
        const std::optional<std::string> text = readAll(fd.get());
        const std::optional<engine::PassRecord> record =
            text ? engine::parseRecord(*text) : std::nullopt;
        // Removed while the lock is still held; the descriptor closes at the end of this round.
        if (!record || record->finished) {
            ::unlink(path.c_str());
            continue;
        }
        // Moving the descriptor along keeps the lock until the caller drops the record.
        found.emplace_back(st.st_mtim, AbandonedRecord{path, *record, std::move(fd)});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.tv_sec, a.first.tv_nsec) <
               std::pair(b.first.tv_sec, b.first.tv_nsec);
    });
    std::vector<AbandonedRecord> records;
    for (auto& [time, record] : found) {
        records.push_back(std::move(record));
    }
    return records;
}

void removeRecord(const std::string& path) noexcept {
    ::unlink(path.c_str());
}

}  // namespace platform
