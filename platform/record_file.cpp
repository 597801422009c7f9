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
#include "platform/state_folder.h"

namespace platform {

namespace {

constexpr char kSuffix[] = ".record";
constexpr char kMaking[] = ".new";
constexpr char kDamaged[] = ".damaged";
constexpr int kTries = 1000;

bool endsWith(const std::string& name, const std::string& end) {
    // The strict comparison leaves out a name that is nothing but the ending.
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Writes `bytes` at `offset`: 0, or the errno.
int writeAll(int fd, const std::string& bytes, off_t offset) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                   offset + static_cast<off_t>(written));
        if (n < 0 && errno != EINTR) {
            return errno;
        }
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return 0;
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

// Gives `from` the name `to` in `folder` unless `to` is taken: 0, or the errno.
int nameWithoutReplacing(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without no-replace renames: a hard link fails on a taken name too.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
        return errno;
    }
    ::unlinkat(folder, from.c_str(), 0);
    return 0;
}

// The state folder's entry `name`, opened to be read and locked, when it is a regular file of
// the user's own that others may not write, that no running program holds, and that the name
// still gives now that it is locked; else an invalid descriptor.
UniqueFd lockedOwnFile(int folder, const std::string& name) {
    const auto own = [](const struct stat& st) {
        return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
               (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    };
    struct stat seen;
    // Looked at before it is opened: another's file is not even opened, and opening a device or
    // a pipe is not harmless.
    if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !own(seen)) {
        return {};
    }
    UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !own(st) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return {};  // not ours to read, or held by a program that runs
    }
    // A program that was renaming it in place of its last record may have done so meanwhile.
    if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        seen.st_dev != st.st_dev || seen.st_ino != st.st_ino) {
        return {};
    }
    return fd;
}

// Moves the damaged record `name` aside: the name it is kept under, or nothing.
std::optional<std::string> moveAside(int folder, const std::string& name) {
    const std::string stem = name.substr(0, name.size() - (sizeof kSuffix - 1));
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 takes `"-" + std::string` for an overlap.
        std::string aside = stem;
        if (attempt > 0) {
            aside += '-';
            aside += std::to_string(attempt);
        }
        aside += kDamaged;
        const int error = nameWithoutReplacing(folder, name, aside);
        if (error == 0) {
            ::fsync(folder);
            return aside;
        }
        if (error != EEXIST) {
            break;
        }
    }
    return std::nullopt;
}

timespec modified(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_mtim : timespec{};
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

// Written whole and flushed under a name that no start reads, locked before it gets its own: a
// start never sees a record unlocked while its program runs, nor one that was not whole.
void RecordFile::save(const std::string& text) {
    UniqueFd folder = openStateFolder(m_folder, MakeMissing::kYes);
    const std::string pid = std::to_string(::getpid());
    for (int attempt = 0;; ++attempt, ++m_next) {
        const std::string stem = "pass-" + pid + "-" + std::to_string(m_next);
        const std::string making = stem + kMaking;
        const std::string name = stem + kSuffix;
        UniqueFd fd(::openat(folder.get(), making.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST && attempt < kTries) {
                continue;
            }
            throw recordNotKept(errno, "make the record", m_folder);
        }
        int error = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (error == 0) {
            error = writeAll(fd.get(), text, 0);
        }
        if (error == 0 && ::fdatasync(fd.get()) != 0) {
            error = errno;
        }
        if (error == 0) {
            error = nameWithoutReplacing(folder.get(), making, name);
        }
        // EWOULDBLOCK: a start took it for a leftover of a program that ended, and clears it
        // away; ENOENT: one did; EEXIST: a record of an earlier program of this number.
        if (error != 0) {
            ::unlinkat(folder.get(), making.c_str(), 0);
            if ((error == EWOULDBLOCK || error == ENOENT || error == EEXIST) && attempt < kTries) {
                continue;
            }
            throw recordNotKept(error, "write the record", m_folder);
        }
        if (::fsync(folder.get()) != 0) {
            error = errno;
            ::unlinkat(folder.get(), name.c_str(), 0);
            throw recordNotKept(error, "flush the state folder", m_folder);
        }
        ++m_next;
        if (m_fd.valid()) {
            ::unlinkat(m_folderFd.get(), m_name.c_str(), 0);
        }
        m_folderFd = std::move(folder);
        m_fd = std::move(fd);
        m_name = name;
        m_path = m_folder + "/" + name;
        return;
    }
}

void RecordFile::amend(std::size_t offset, const std::string& bytes) {
    if (!m_fd.valid()) {
        throw engine::PlatformError(engine::kFileNotFound, "amend the record: there is none");
    }
    if (const int error = writeAll(m_fd.get(), bytes, static_cast<off_t>(offset)); error != 0) {
        throw errnoError(error, "amend the record");
    }
    if (::fdatasync(m_fd.get()) != 0) {
        throw errnoError(errno, "flush the record");
    }
}

void RecordFile::remove() noexcept {
    if (m_fd.valid()) {
        ::unlinkat(m_folderFd.get(), m_name.c_str(), 0);
    }
    m_fd.reset();
    m_folderFd.reset();
    m_name.clear();
    m_path.clear();
}

RecordsLeft recordsLeftBehind(const std::string& folder) {
    UniqueFd dir;
    try {
        dir = openStateFolder(folder, MakeMissing::kNo);
    } catch (const engine::PlatformError&) {
        return {};  // not the user's own: nothing in it is read
    }
    DIR* listing = dir.valid() ? ::fdopendir(::dup(dir.get())) : nullptr;
    if (listing == nullptr) {
        return {};
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (endsWith(name, kSuffix) || endsWith(name, kMaking)) {
            names.push_back(name);
        }
    }
    ::closedir(listing);

    RecordsLeft left;
    std::vector<std::pair<timespec, AbandonedRecord>> found;
    for (const std::string& name : names) {
        UniqueFd fd = lockedOwnFile(dir.get(), name);
        if (!fd.valid()) {
            continue;
        }
        if (endsWith(name, kMaking)) {
            // Its program ended while writing it, before its pass began.
            ::unlinkat(dir.get(), name.c_str(), 0);
            continue;
        }
        const std::optional<std::string> text = readAll(fd.get());
        if (!text) {
            continue;  // a drive that fails to read: it may read at a later start
        }
        const std::optional<engine::PassRecord> record = engine::parseRecord(*text);
        if (record && record->finished) {
            ::unlinkat(dir.get(), name.c_str(), 0);
        } else if (record) {
            found.emplace_back(modified(fd.get()),
                               AbandonedRecord{folder + "/" + name, *record, std::move(fd),
                                               UniqueFd(::dup(dir.get())), name});
        } else {
            const std::optional<std::string> aside = moveAside(dir.get(), name);
            left.damaged.push_back(
                {folder + "/" + aside.value_or(name), engine::folderNamedIn(*text)});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.tv_sec, a.first.tv_nsec) <
               std::pair(b.first.tv_sec, b.first.tv_nsec);
    });
    for (auto& [time, record] : found) {
        left.abandoned.push_back(std::move(record));
    }
    return left;
}

std::vector<AbandonedRecord> abandonedRecords(const std::string& folder) {
    return recordsLeftBehind(folder).abandoned;
}

void removeRecord(const AbandonedRecord& record) noexcept {
    ::unlinkat(record.folder.get(), record.name.c_str(), 0);
}

}  // namespace platform
