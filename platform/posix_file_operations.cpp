// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "engine/letter_case.h"
#include "engine/rename_plan.h"
#include "platform/attribute_copy.h"
#include "platform/data_copy.h"
#include "platform/disk_flush.h"
#include "platform/errno_error.h"
#include "platform/file_name.h"
#include "platform/fresh_status.h"
#include "platform/no_replace_move.h"
#include "platform/pending_file.h"
#include "platform/symlink_copy.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// O_PATH needs no read permission on the folder, only the search permission that the names in
// it need anyway.
UniqueFd openFolder(const std::string& folder) {
    checkPath(folder, "open the folder");
    UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            throw engine::PlatformError(engine::kPathNotFound, "open the folder: " + folder);
        }
        throw errnoError(errno, "open the folder");
    }
    return fd;
}

// Opened for reading where the folder may be read, so that the pass's end can flush it without
// opening it again (a descriptor may be the last one the process is allowed).
UniqueFd openPassFolder(const std::string& folder) {
    checkPath(folder, "open the folder");
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() ? std::move(fd) : openFolder(folder);
}

// Only regular files and links are files to this program; a folder must never be moved by the
// rename that stands for a copy and a delete.
void requireFileOrLink(const struct stat& st, const char* what) {
    if (S_ISDIR(st.st_mode)) {
        throw errnoError(EISDIR, what);
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        throw engine::PlatformError(engine::kPathFileAccessError,
                                    std::string(what) + ": not a regular file");
    }
}

bool isReadOnly(const struct stat& st) {
    return !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// By the user's real access (permission bits, access control lists, capabilities), as the
// copy's open would find it. The owner's access is the mode's owner bits, with an access control
// list or without, so a file of the user's own that its owner may read needs no question.
bool isReadable(int dirFd, const std::string& name, const struct stat& st, uid_t user) {
    if (st.st_uid == user && (st.st_mode & S_IRUSR) != 0) {
        return true;
    }
    return ::faccessat(dirFd, name.c_str(), R_OK, AT_EACCESS) == 0;
}

bool isOneEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same file seen under two names of a folder that folds case: a FUSE file system may give
// each name its own inode number, so the rest of what the two statuses tell must agree.
bool isSameFileSeenTwice(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_mode == b.st_mode && a.st_nlink == b.st_nlink &&
           a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Where the file system takes no other names.
constexpr char kAsciiTemporaryPrefix[] = "zurario-work_";

// Another program changed the file while it was copied (saved a new version, appended to it)
// or put another file under its name: the copy is not of the file there now.
[[noreturn]] void throwChanged(const char* what) {
    throw engine::PlatformError(engine::kPathFileAccessError, what);
}

// Until the folder is on the disk the new name might not survive a power cut, so a copy whose
// folder cannot be flushed has not been made.
void syncFolderWithNewName(int dirFd, const std::string& name) {
    try {
        flushFolder(dirFd);
    } catch (const engine::PlatformError&) {
        ::unlinkat(dirFd, name.c_str(), 0);
        throw;
    }
}

// The copies made ahead at most: enough to write the next while a batch is flushed and named.
constexpr std::size_t kMostCopiedAhead = 512;

// The threads that copy ahead: the pass's own thread names the copies meanwhile.
unsigned threadsCopyingAhead() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, 4U);
}

// A flush of this much data takes long enough for the progress window to say so.
constexpr off_t kLongFlush = off_t{16} << 20;

// A copy this large sends its data on to the disk piece by piece as it is made (write-behind),
// so that the flush before it is named has little left to wait for.
std::function<void(off_t, off_t)> withWriteBehind(int fd, off_t size,
                                                  std::function<void(off_t, off_t)> report) {
    if (size < kLongFlush) {
        return report;
    }
    return [fd, report = std::move(report), sent = off_t{0}](off_t done, off_t total) mutable {
        // Only starts the writing; a failure shows in the flush that follows.
        ::sync_file_range(fd, sent, done - sent, SYNC_FILE_RANGE_WRITE);
        sent = done;
        if (report) {
            report(done, total);
        }
    };
}

}  // namespace

PosixFileOperations::PosixFileOperations(const FolderCapabilities& allowed)
    : m_allowed(allowed), m_capabilities(allowed), m_user(::geteuid()) {}

void PosixFileOperations::passStarting(const std::string& folder) {
    m_lookAhead.drop();
    m_passFolderFd = openPassFolder(folder);
    m_passFolder = folder;
    m_passLetterCase = engine::LetterCase::kUnknown;
    m_passNames.reset();
    m_passChanged = false;
    m_copyAhead.drop();
    m_expectedCopies.clear();
    m_expectedNext = 0;
    // A copy being made ahead holds two descriptors, one made ahead one.
    m_roomAhead = m_batch.fitDescriptorLimit(2 * kMostCopiedAhead) / 2;
    m_hiddenNames = HiddenNames();
}

void PosixFileOperations::makeDurable() {
    if (!m_passFolderFd.valid()) {
        return;
    }
    m_copyAhead.drop();
    // The names the waiting copies got are flushed with the folder even when one of them failed.
    std::exception_ptr failure;
    try {
        publishBatch();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_passChanged) {
        try {
            flushFolder(m_passFolderFd.get());
            m_passChanged = false;
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PosixFileOperations::passEnded() noexcept {
    // Copies still waiting (the pass did not come to makeDurable) are named if they can be, their
    // data flushed first like any others'; a copy that cannot be is left out, its source whole.
    m_copyAhead.drop();
    m_expectedCopies.clear();
    try {
        publishBatch();
    } catch (...) {
        m_batch.discard();
    }
    m_passChanged = false;
    m_lookAhead.drop();
    m_passFolderFd.reset();
    m_passFolder.clear();
    m_passLetterCase = engine::LetterCase::kUnknown;
    m_passNames.reset();
}

bool PosixFileOperations::isPassFolder(const std::string& folder) const noexcept {
    return m_passFolderFd.valid() && folder == m_passFolder;
}

void PosixFileOperations::folderChanging() noexcept {
    m_passNames.changed();
    m_lookAhead.drop();
}

void PosixFileOperations::beforeChange(const std::string& folder) {
    if (!isPassFolder(folder)) {
        return;
    }
    m_passChanged = true;
    publishBatch();
}

void PosixFileOperations::publishBatch() {
    if (m_batch.empty()) {
        return;
    }
    const bool saySo = m_progress != nullptr && m_batch.bytes() >= kLongFlush;
    if (saySo) {
        m_progress->setFlushing(true);
    }
    try {
        m_batch.publish(m_capabilities, m_observer);
    } catch (...) {
        if (saySo) {
            m_progress->setFlushing(false);
        }
        throw;
    }
    if (saySo) {
        m_progress->setFlushing(false);
    }
}

PosixFileOperations::FolderFd PosixFileOperations::openFolderFor(const std::string& folder) const {
    if (isPassFolder(folder)) {
        return {UniqueFd(), m_passFolderFd.get()};
    }
    UniqueFd opened = openFolder(folder);
    const int fd = opened.get();
    return {std::move(opened), fd};
}

std::function<void(off_t, off_t)> PosixFileOperations::copyProgress() const {
    if (m_progress == nullptr) {
        return nullptr;
    }
    return [progress = m_progress](off_t done, off_t size) { progress->copied(done, size); };
}

FolderCapabilities& PosixFileOperations::capabilitiesFor(dev_t device) {
    if (!m_haveDevice || m_device != device) {
        m_haveDevice = true;
        m_device = device;
        m_capabilities = m_allowed;
        m_namingWorks = false;
    }
    return m_capabilities;
}

void PosixFileOperations::copyFile(const std::string& folder, engine::NamePair names) {
    checkFileName(names.source, "copy: source name");
    checkFileName(names.target, "copy: target name");
    const FolderFd dirFd = openFolderFor(folder);
    folderChanging();
    if (!isPassFolder(folder)) {
        copyEntry(dirFd.get(), names, Durability::kFlushed);
        return;
    }
    // Copies wait for each other; only other changes name the waiting ones first.
    m_passChanged = true;
    if (useCopyMadeAhead(dirFd.get(), names)) {
        return;
    }
    copyEntry(dirFd.get(), names, Durability::kBatched);
    copyAheadAfter(dirFd.get());
}

void PosixFileOperations::expectCopies(const std::string& folder,
                                       std::vector<engine::NamesOfCopy> copies) {
    m_copyAhead.drop();
    m_expectedNext = 0;
    m_expectedCopies.clear();
    if (isPassFolder(folder)) {
        m_expectedCopies = std::move(copies);
    }
}

bool PosixFileOperations::useCopyMadeAhead(int dirFd, const engine::NamePair& names) {
    if (!m_copyAhead.running()) {
        // Not started yet: the copies asked for are followed until it is.
        const bool expected = m_expectedNext < m_expectedCopies.size() &&
                              m_expectedCopies[m_expectedNext].source == names.source &&
                              m_expectedCopies[m_expectedNext].target == names.target;
        m_expectedNext = expected ? m_expectedNext + 1 : 0;
        if (!expected) {
            m_expectedCopies.clear();
        }
        return false;
    }
    std::optional<CopyAhead::Made> made = m_copyAhead.take(names);
    if (!made) {
        return false;
    }
    // Made a moment ago at most, it is the copy this call would make if the name still holds
    // that file, unchanged; otherwise the copy is made again.
    const std::optional<struct stat> now = freshStatusAt(dirFd, names.source);
    if (!now || !unchangedSince(made->source, *now)) {
        return false;
    }
    checkNameFitsFolder(dirFd, names.target, "copy: target name");
    const off_t size = made->source.st_size;
    if (m_progress != nullptr) {
        m_progress->copied(size, size);
    }
    m_batch.add(std::move(made->copy), size);
    if (m_batch.full()) {
        publishBatch();
    }
    return true;
}

void PosixFileOperations::copyAheadAfter(int dirFd) {
    if (m_copyAhead.running() || m_expectedNext >= m_expectedCopies.size() ||
        m_observer != nullptr || !m_namingWorks) {
        return;
    }
    // Only where a copy is an unnamed file until its batch names it.
    const FolderCapabilities& capabilities = m_capabilities;
    struct stat folder;
    if (!capabilities.unnamedTemporary ||
        (!capabilities.noReplaceRename && !capabilities.hardLinks) ||
        ::fstat(dirFd, &folder) != 0 || !m_haveDevice || folder.st_dev != m_device) {
        return;
    }
    // From now on the copying ahead follows the copies asked for itself.
    m_copyAhead.start(dirFd, std::exchange(m_expectedCopies, {}), m_expectedNext, capabilities,
                      threadsCopyingAhead(), m_roomAhead);
}

void PosixFileOperations::deleteFile(const std::string& folder, const std::string& name) {
    checkFileName(name, "delete: name");
    const FolderFd dirFd = openFolderFor(folder);
    folderChanging();
    beforeChange(folder);
    deleteEntry(dirFd.get(), name);
}

void PosixFileOperations::copyThenDelete(const std::string& folder, engine::NamePair names) {
    const std::string& sourceName = names.source;
    checkFileName(sourceName, "move: source name");
    checkFileName(names.target, "move: target name");
    const FolderFd dirFd = openFolderFor(folder);
    folderChanging();
    beforeChange(folder);
    struct stat source;
    if (::fstatat(dirFd.get(), sourceName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "move: the source");
    }
    requireFileOrLink(source, "move: the source");
    FolderCapabilities& capabilities = capabilitiesFor(source.st_dev);
    // A rename would delete a read-only file that a delete refuses, would move a file that a
    // copy could not read, and would take the other hard links' file along instead of making
    // an independent copy.
    const bool renameIsTheSame =
        capabilities.noReplaceRename && !isReadOnly(source) &&
        (S_ISLNK(source.st_mode) ||
         (source.st_nlink == 1 && isReadable(dirFd.get(), sourceName, source, m_user)));
    if (renameIsTheSame) {
        switch (renameNoReplace(dirFd.get(), names)) {
            case RenameOutcome::kRenamed:
                return;
            case RenameOutcome::kUnsupported:
                capabilities.noReplaceRename = false;
                break;
            case RenameOutcome::kNotPermitted:
                // A file that may not be moved may still be copied; its delete then refuses,
                // and both names stay, as after a copy and a refused delete.
                break;
        }
    }
    // The old file goes only once its copy cannot be lost to a power cut, and only if it is
    // still the file that was copied.
    const struct stat copied = copyEntry(dirFd.get(), names, Durability::kFlushed);
    if (m_observer != nullptr) {
        m_observer->copyMade(sourceName);
    }
    deleteCopied(dirFd.get(), sourceName, copied);
}

bool PosixFileOperations::nameExists(const std::string& folder, const std::string& name) {
    checkFileName(name, "look up: name");
    checkPath(folder, "look up: the folder");
    if (isPassFolder(folder)) {
        publishBatch();
    }
    struct stat existing;
    // A name every file system takes is looked up by its path alone, one call instead of
    // opening the folder: the pass asks this for nearly every file. If the folder itself is
    // missing that says "free", and the change that follows fails for want of the folder.
    // Where the pass keeps its folder open, a look-up there is cheaper still.
    const bool folderIsOpen = isPassFolder(folder);
    if (folderIsOpen && m_passLetterCase == engine::LetterCase::kDistinct) {
        if (const std::optional<bool> listed = m_passNames.contains(m_passFolderFd.get(), name)) {
            return *listed;
        }
    }
    if (name.size() <= _POSIX_NAME_MAX && !folderIsOpen) {
        const std::string path = folder + "/" + name;
        if (::fstatat(AT_FDCWD, path.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            return true;
        }
        if (errno == ENOENT) {
            return false;
        }
    }
    const FolderFd dirFd = openFolderFor(folder);
    checkNameFitsFolder(dirFd.get(), name, "look up: name");
    if (::fstatat(dirFd.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        throw errnoError(errno, "look up: name");
    }
    return false;
}

void PosixFileOperations::changeCase(const std::string& folder, engine::NamePair names) {
    checkFileName(names.source, "change case: source name");
    checkFileName(names.target, "change case: target name");
    const FolderFd dirFd = openFolderFor(folder);
    folderChanging();
    struct stat source;
    struct stat target;
    if (::fstatat(dirFd.get(), names.source.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "change case: the source");
    }
    requireFileOrLink(source, "change case: the source");
    // A plain rename replaces what the new name holds: here that must be the file itself.
    if (!statusOf(dirFd.get(), names.target, target, "change case: the target") ||
        !isSameFileSeenTwice(source, target)) {
        throw engine::PlatformError(engine::kFileAlreadyExists,
                                    "change case: the new name is another file's: " + names.target);
    }
    if (isReadOnly(source)) {
        throw engine::PlatformError(engine::kPathFileAccessError,
                                    "change case: the file is read-only");
    }
    // Not by a plain rename onto the name: a FUSE FAT has been seen to garble the file's data
    // that way. Moved away and back as any other move, through a visible temporary name; one
    // in ASCII where the file system refuses the usual one.
    for (const char* prefix : {engine::kTemporaryPrefix, kAsciiTemporaryPrefix}) {
        const std::string temporary = prefix + names.source;
        try {
            copyThenDelete(folder, {.source = names.source, .target = temporary});
        } catch (const engine::PlatformError&) {
            if (prefix == engine::kTemporaryPrefix) {
                continue;  // nothing was changed
            }
            throw;
        }
        try {
            copyThenDelete(folder, {.source = temporary, .target = names.target});
        } catch (const engine::PlatformError&) {
            try {
                copyThenDelete(folder, {.source = temporary, .target = names.source});
            } catch (const engine::PlatformError&) {
                // The file is whole under the temporary name; the first failure is the one
                // the user hears of.
            }
            throw;
        }
        return;
    }
}

engine::LetterCase PosixFileOperations::letterCaseIn(const std::string& folder,
                                                     const std::string& sample) {
    checkFileName(sample, "letter case: name");
    const FolderFd dirFd = openFolderFor(folder);
    struct stat named;
    struct stat swapped;
    if (!statusOf(dirFd.get(), sample, named, "letter case: name")) {
        return engine::LetterCase::kUnknown;  // gone: the pass meets that at its first change
    }
    const std::string other = engine::withCaseSwapped(sample);
    engine::LetterCase answer = engine::LetterCase::kDistinct;
    if (statusOf(dirFd.get(), other, swapped, "letter case: name")) {
        answer = engine::LetterCase::kFolded;
        if (!isOneEntry(named, swapped)) {
            // A FUSE file system may give each name it is asked for an inode number of its own:
            // the folder's own list of names tells whether the other name is an entry of its own.
            PassFolderNames ownRead;
            PassFolderNames& names = dirFd.get() == m_passFolderFd.get() ? m_passNames : ownRead;
            const std::optional<bool> listed = names.contains(dirFd.get(), other);
            answer = !listed
                         ? engine::LetterCase::kUnknown
                         : (*listed ? engine::LetterCase::kDistinct : engine::LetterCase::kFolded);
        }
    }
    if (dirFd.get() == m_passFolderFd.get()) {
        m_passLetterCase = answer;
    }
    return answer;
}

struct stat PosixFileOperations::copyEntry(int dirFd, const engine::NamePair& names,
                                           Durability durability) {
    // O_NONBLOCK keeps a pipe from hanging the open; it is refused just after.
    const UniqueFd sourceFd = openToRead(dirFd, names.source);
    struct stat source;
    if (sourceFd.valid()) {
        // The type is checked on what was opened, not on what the name held a moment before.
        source = freshStatus(sourceFd.get(), "copy: the source");
        requireFileOrLink(source, "copy: the source");
        // No look-up of the target first: the pass has checked every name before it began, and
        // the copy takes its name by a call that refuses a taken one (kFileAlreadyExists).
        checkNameFitsFolder(dirFd, names.target, "copy: target name");
        copyRegular({.fd = sourceFd.get(), .status = source}, dirFd, names, durability);
        return source;
    }
    // O_NOFOLLOW refuses a link at the last component with ELOOP.
    if (errno != ELOOP ||
        ::fstatat(dirFd, names.source.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(source.st_mode)) {
        throw errnoError(errno, "copy: opening the source");
    }
    checkNameFitsFolder(dirFd, names.target, "copy: target name");
    // A link holds no data to flush; it waits for nothing, so the copies before it go first.
    publishBatch();
    copySymlink(dirFd, names, source);
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, names.target);
    }
    return source;
}

void PosixFileOperations::copyRegular(const SourceFile& source, int dirFd,
                                      const engine::NamePair& names, Durability durability) {
    FolderCapabilities& capabilities = capabilitiesFor(source.status.st_dev);
    // Until one copy has been named here, the way of naming may still change, which means making
    // the copy again: that one is named on its own. A copy written straight into its name has
    // nothing to wait for, and is flushed at once so that only the copy being made can be short.
    const bool intoItsName = !capabilities.noReplaceRename && !capabilities.hardLinks;
    const bool waits = durability == Durability::kBatched && m_namingWorks && !intoItsName;
    for (;;) {
        auto pending =
            std::make_unique<PendingFile>(dirFd, names.target, capabilities, m_hiddenNames);
        capabilities.copyMethod =
            copyData(source, pending->fd(), capabilities.copyMethod,
                     withWriteBehind(pending->fd(), source.status.st_size, copyProgress()));
        copyFileAttributes(source, pending->fd());
        if (!waits) {
            const int fd = pending->fd();
            flushFiles({&fd, 1});
        }
        if (m_observer != nullptr) {
            m_observer->dataCopied(names.source);
        }
        if (!unchangedSince(source.status, freshStatus(source.fd, "copy: the source"))) {
            throwChanged("copy: the source changed while it was copied");
        }
        if (waits) {
            m_batch.add(std::move(pending), source.status.st_size);
            if (m_batch.full()) {
                publishBatch();
            }
            return;
        }
        if (pending->publish(capabilities) == PendingFile::Outcome::kPublished) {
            if (m_observer != nullptr) {
                m_observer->copyNamed(names.target);
            }
            break;
        }
    }
    m_namingWorks = true;
    m_allowed.linkByDescriptor = m_allowed.linkByDescriptor && capabilities.linkByDescriptor;
    if (durability == Durability::kFlushed) {
        syncFolderWithNewName(dirFd, names.target);
    }
}

void PosixFileOperations::deleteCopied(int dirFd, const std::string& name,
                                       const struct stat& copied) {
    struct stat now;
    if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
    // Linux cannot remove a file by its descriptor, only a name; this leaves the moment between
    // the check and the unlink, a system call's length instead of a copy's.
    if (!unchangedSince(copied, now)) {
        throwChanged("delete: the old name no longer holds the file that was copied");
    }
    deleteEntry(dirFd, name, now);
}

void PosixFileOperations::deleteEntry(int dirFd, const std::string& name) {
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        throw errnoError(errno, "delete");
    }
    deleteEntry(dirFd, name, st);
}

void PosixFileOperations::deleteEntry(int dirFd, const std::string& name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        throw errnoError(EISDIR, "delete");
    }
    if (isReadOnly(st)) {
        throw engine::PlatformError(engine::kPathFileAccessError, "delete: the file is read-only");
    }
    if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
        throw errnoError(errno, "delete");
    }
}

}  // namespace platform
