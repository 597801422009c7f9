// SPDX-License-Identifier: GPL-3.0-or-later
// A run's life in its folder: what it keeps there, what it reads ahead, and its commit.
#include "platform/posix_pass_session.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "engine/letter_case.h"
#include "platform/descriptor_limit.h"
#include "platform/disk_flush.h"
#include "platform/file_name.h"
#include "platform/folder_descriptor.h"
#include "platform/fresh_status.h"
#include "platform/identity_lookup.h"
#include "platform/posix_file_operations.h"

namespace platform {

namespace {

// The copies made ahead at most: enough to write the next while a batch is flushed and named.
constexpr std::size_t kMostCopiedAhead = 512;

// The threads that copy ahead: the run's own thread names the copies meanwhile.
unsigned threadsCopyingAhead() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, 4U);
}

bool isOneEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

PosixPassSession::PosixPassSession(PosixFileOperations& plain, const std::string& folder,
                                   const std::vector<std::string>& names,
                                   engine::PassProgress* progress)
    : m_plain(plain),
      m_device(plain.m_device),
      m_observer(plain.m_observer),
      m_user(plain.m_user),
      m_progress(progress),
      m_folder(folder),
      m_folderFd(openFolderToFlush(folder)) {
    if (!names.empty()) {
        m_lookAhead.start(m_folderFd.get(), names);
    }
    m_plain.m_live = this;
}

PosixPassSession::~PosixPassSession() {
    // Joined before the copies they may still be making are dropped with the folder.
    m_copyAhead.drop();
    m_lookAhead.drop();
    m_batch.discard();
    if (m_plain.m_live == this) {
        m_plain.m_live = nullptr;
    }
}

void PosixPassSession::changesBegin(const engine::PassRecord& record) {
    std::vector<engine::NamesOfCopy> copies;
    for (const engine::PassRecord::Step& step : record.steps) {
        if (step.kind == engine::PassRecord::Step::Kind::kCopy) {
            copies.push_back({.source = step.from, .target = step.to});
        }
    }
    const DescriptorShare share =
        shareDescriptors(CopyBatch::kMostCopies, copies.empty() ? 0 : kMostCopiedAhead);
    m_batch.setMostCopies(share.waiting);
    m_roomAhead = share.ahead;
    m_copyAhead.expect(std::move(copies));
}

void PosixPassSession::commit() {
    m_copyAhead.drop();
    m_lookAhead.drop();
    if (m_progress != nullptr && (m_changed || !m_batch.empty())) {
        m_committing = true;
        m_progress->setFlushing(true);
    }
    // The names the waiting copies got are flushed with the folder even when one of them failed.
    std::exception_ptr failure;
    try {
        publishBatch();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_changed) {
        try {
            flushFolder(m_folderFd.get());
            m_changed = false;
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PosixPassSession::beforeChange(bool copying) {
    m_names.changed();
    m_lookAhead.drop();
    m_changed = true;
    if (!copying) {
        // Copies wait for each other; only other changes name the waiting ones first.
        m_copyAhead.drop();
        publishBatch();
    }
}

void PosixPassSession::publishBatch() {
    if (m_batch.empty()) {
        return;
    }
    // While the commit runs the progress says so already, and goes on saying it to the end.
    const bool saySo = m_progress != nullptr && !m_committing && m_batch.bytes() >= kLongFlush;
    if (saySo) {
        m_progress->setFlushing(true);
    }
    try {
        m_batch.publish(m_device.metLast(), m_observer);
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

std::function<void(off_t, off_t)> PosixPassSession::copyProgress() const {
    if (m_progress == nullptr) {
        return nullptr;
    }
    return [progress = m_progress](off_t done, off_t size) { progress->copied(done, size); };
}

bool PosixPassSession::useCopyMadeAhead(const engine::NamePair& names) {
    std::optional<CopyAhead::Made> made = m_copyAhead.take(names);
    if (!made) {
        return false;
    }
    // The observer hears of it where it hears of a copy made in its turn: made, not yet checked.
    if (m_observer != nullptr) {
        m_observer->dataCopied(names.source);
    }
    // Made a moment ago at most, it is the copy this call would make if the name still holds
    // that file, unchanged; otherwise the copy is made again.
    const std::optional<struct stat> now = freshStatusAt(m_folderFd.get(), names.source);
    if (!now || !unchangedSince(made->source, *now)) {
        return false;
    }
    checkNameFitsFolder(m_folderFd.get(), names.target, "copy: target name");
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

void PosixPassSession::copyAheadAfter() {
    if (m_copyAhead.running() || !m_copyAhead.expecting() || !m_device.namingWorks()) {
        return;
    }
    // Only where a copy is an unnamed file until its batch names it, on the device it was named.
    struct stat folder;
    if (::fstat(m_folderFd.get(), &folder) != 0) {
        return;
    }
    const FolderCapabilities* capabilities = m_device.capabilitiesOf(folder.st_dev);
    if (capabilities == nullptr || !capabilities->unnamedTemporary ||
        (!capabilities->noReplaceRename && !capabilities->hardLinks)) {
        return;
    }
    m_copyAhead.start(m_folderFd.get(), *capabilities, threadsCopyingAhead(), m_roomAhead);
}

bool PosixPassSession::nameExists(const std::string& folder, const std::string& name) {
    if (!isOwnFolder(folder)) {
        return m_plain.nameExists(folder, name);
    }
    checkFileName(name, "look up: name");
    publishBatch();
    if (m_letterCase == engine::LetterCase::kDistinct) {
        if (const std::optional<bool> listed = m_names.contains(m_folderFd.get(), name)) {
            return *listed;
        }
    }
    checkNameFitsFolder(m_folderFd.get(), name, "look up: name");
    struct stat existing;
    return statusOf(m_folderFd.get(), name, existing, "look up: name");
}

std::optional<engine::FileIdentity> PosixPassSession::identify(const std::string& folder,
                                                               const std::string& name) {
    if (!isOwnFolder(folder)) {
        return m_plain.identify(folder, name);
    }
    checkFileName(name, "identify: name");
    publishBatch();  // a copy waiting for its name is the file the name will hold
    struct stat st;
    if (!statusOf(m_folderFd.get(), name, st, "identify")) {
        return std::nullopt;
    }
    return identityOf(st);
}

std::vector<std::optional<engine::FileIdentity>> PosixPassSession::identifyEach(
    const std::string& folder, const std::vector<std::string>& names) {
    if (!isOwnFolder(folder)) {
        return m_plain.identifyEach(folder, names);
    }
    for (const std::string& name : names) {
        checkFileName(name, "identify: name");
    }
    if (auto found = m_lookAhead.take(names)) {
        return std::move(*found);
    }
    publishBatch();
    return platform::identifyEach(m_folderFd.get(), names);
}

engine::LetterCase PosixPassSession::letterCaseIn(const std::string& folder,
                                                  const std::string& sample) {
    if (!isOwnFolder(folder)) {
        return m_plain.letterCaseIn(folder, sample);
    }
    checkFileName(sample, "letter case: name");
    struct stat named;
    struct stat swapped;
    if (!statusOf(m_folderFd.get(), sample, named, "letter case: name")) {
        return engine::LetterCase::kUnknown;  // gone: the run meets that at its first change
    }
    const std::string other = engine::withCaseSwapped(sample);
    engine::LetterCase answer = engine::LetterCase::kDistinct;
    if (statusOf(m_folderFd.get(), other, swapped, "letter case: name")) {
        answer = engine::LetterCase::kFolded;
        if (!isOneEntry(named, swapped)) {
            // A FUSE file system may give each name it is asked for an inode number of its own:
            // the folder's own list of names tells whether the other name is an entry of its own.
            const std::optional<bool> listed = m_names.contains(m_folderFd.get(), other);
            answer = !listed
                         ? engine::LetterCase::kUnknown
                         : (*listed ? engine::LetterCase::kDistinct : engine::LetterCase::kFolded);
        }
    }
    m_letterCase = answer;
    return answer;
}

}  // namespace platform
