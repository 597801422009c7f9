// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/copy_ahead.h"

#include <fcntl.h>

#include <system_error>
#include <utility>

#include "platform/attribute_copy.h"
#include "platform/data_copy.h"
#include "platform/fresh_status.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// Larger files are copied in their turn, where their progress shows byte by byte and Cancel
// stops them part way; for them the work every file costs is small beside their data anyway.
constexpr off_t kLargestCopiedAhead = off_t{1} << 20;
// The data of the copies made ahead and not yet taken, at most: what they hold waits in memory
// until its batch is flushed.
constexpr off_t kMostBytesAhead = off_t{32} << 20;

}  // namespace

void CopyAhead::expect(std::vector<engine::NamesOfCopy> copies) {
    drop();
    m_copies = std::move(copies);
    m_nextToTake = 0;
}

void CopyAhead::start(int dirFd, const FolderCapabilities& capabilities, unsigned threads,
                      std::size_t room) {
    if (running() || m_nextToTake >= m_copies.size() || threads == 0 || room == 0) {
        return;
    }
    m_dirFd = dirFd;
    m_capabilities = capabilities;
    m_room = room;
    // Copy i waits in slot i % room: no more than `room` are ever made and not yet taken.
    m_slots.clear();
    m_slots.resize(room);
    m_nextToMake = m_nextToTake;
    m_bytesAhead = 0;
    m_stopping = false;
    try {
        m_threads.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) {
            m_threads.emplace_back([this] { work(); });
        }
    } catch (const std::system_error&) {
        // Fewer threads, or none: the pass copies the rest in its turn.
    }
    if (m_threads.empty()) {
        drop();
    }
}

std::optional<CopyAhead::Made> CopyAhead::take(const engine::NamePair& names) {
    std::unique_lock lock(m_mutex);
    if (m_nextToTake >= m_copies.size() || m_copies[m_nextToTake].source != names.source ||
        m_copies[m_nextToTake].target != names.target) {
        lock.unlock();
        drop();
        return std::nullopt;
    }
    if (!running()) {
        ++m_nextToTake;  // not started yet: followed until it is
        return std::nullopt;
    }
    Slot& slot = slotOf(m_nextToTake);
    m_changed.wait(lock, [&slot] { return slot.state != State::kToMake; });
    Slot taken = std::exchange(slot, Slot{});
    ++m_nextToTake;
    if (taken.state == State::kMade) {
        m_bytesAhead -= taken.made.source.st_size;
    }
    lock.unlock();
    m_changed.notify_all();
    if (taken.state != State::kMade) {
        return std::nullopt;
    }
    return std::move(taken.made);
}

void CopyAhead::finish() noexcept {
    if (!running()) {
        return;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        const std::size_t end = std::min(m_copies.size(), m_nextToTake + m_room);
        for (std::size_t i = m_nextToTake; i < end; ++i) {
            if (slotOf(i).state == State::kToMake) {
                return false;
            }
        }
        return true;
    });
}

void CopyAhead::drop() noexcept {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_threads.clear();  // joins them
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_copies.clear();
    m_nextToTake = 0;
    m_stopping = false;
}

void CopyAhead::work() noexcept {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return m_stopping || m_nextToMake >= m_copies.size() ||
                   m_nextToMake < m_nextToTake + m_room;
        });
        if (m_stopping || m_nextToMake >= m_copies.size()) {
            return;
        }
        const std::size_t index = m_nextToMake++;
        lock.unlock();
        Slot made = copyOne(index);
        lock.lock();
        slotOf(index) = std::move(made);
        m_changed.notify_all();
    }
}

bool CopyAhead::roomFor(std::size_t index, off_t bytes) noexcept {
    std::unique_lock lock(m_mutex);
    // The next to be taken always has room, so that the copying goes on.
    m_changed.wait(lock, [&] {
        return m_stopping || index == m_nextToTake || m_bytesAhead + bytes <= kMostBytesAhead;
    });
    if (m_stopping) {
        return false;
    }
    m_bytesAhead += bytes;
    return true;
}

CopyAhead::Slot CopyAhead::copyOne(std::size_t index) noexcept {
    const engine::NamesOfCopy& names = m_copies[index];
    // Opened as the pass opens a source, so that a link, a pipe or anything else but a regular
    // file is left to it.
    const UniqueFd source = openToRead(m_dirFd, names.source);
    if (!source.valid()) {
        return leftForThePass();
    }
    off_t counted = -1;  // the bytes roomFor() counted, once it has
    try {
        const SourceFile from{.fd = source.get(),
                              .status = freshStatus(source.get(), "copy ahead: the source")};
        if (!S_ISREG(from.status.st_mode) || from.status.st_size > kLargestCopiedAhead ||
            !roomFor(index, from.status.st_size)) {
            return leftForThePass();
        }
        counted = from.status.st_size;
        Slot made = copyInto(from, names.target);
        if (made.state == State::kMade) {
            return made;
        }
    } catch (...) {
        // Left for the pass, which meets the failure again in the file's turn.
    }
    if (counted >= 0) {
        const std::lock_guard lock(m_mutex);
        m_bytesAhead -= counted;
    }
    return leftForThePass();
}

CopyAhead::Slot CopyAhead::copyInto(const SourceFile& from, const std::string& target) const {
    std::unique_ptr<PendingFile> copy = PendingFile::unnamed(m_dirFd, target);
    if (!copy) {
        return leftForThePass();
    }
    copyData(from, copy->fd(), m_capabilities.copyMethod);
    copyFileAttributes(from, copy->fd());
    if (!unchangedSince(from.status, freshStatus(from.fd, "copy ahead: the source"))) {
        return leftForThePass();
    }
    return {.state = State::kMade, .made = {.copy = std::move(copy), .source = from.status}};
}

}  // namespace platform
