// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/name_pair.h"
#include "platform/copy_ends.h"
#include "platform/folder_capabilities.h"
#include "platform/pending_file.h"

namespace platform {

/// The small files of a pass copied ahead of their turn, on a few threads, as unnamed files
/// that only the pass itself ever names: while it names the copies before them and flushes a
/// batch, the next ones are being written. A copy made ahead is worth only what its source was
/// when it was made; the pass takes it in the source's turn, and uses it only if the source is
/// still exactly that file. Whatever is not a small regular file, or cannot be copied ahead
/// for any reason, is left for the pass to copy in its turn, where a failure is met as before.
/// Made ahead, a copy leaves nothing behind: an unnamed file goes with its descriptor, or with
/// the power.
class CopyAhead {
public:
    /// A copy made ahead: its data and attributes written, not flushed, no name.
    struct Made {
        std::unique_ptr<PendingFile> copy;
        struct stat source;  ///< as it was copied
    };

    CopyAhead() = default;
    ~CopyAhead() { drop(); }
    CopyAhead(const CopyAhead&) = delete;
    CopyAhead& operator=(const CopyAhead&) = delete;

    /// The copies the pass is about to ask for, in their order: each take() follows them, one
    /// cursor for the pass and the threads, whether or not the copying ahead has started.
    void expect(std::vector<engine::NamesOfCopy> copies);

    /// Starts copying the expected copies from the next to be taken on, each source in the
    /// folder open as `dirFd` (which must stay open until drop()), by `capabilities`' way of
    /// copying data, on `threads` threads, holding no more than `room` copies at once that take()
    /// has not handed out. Without a thread to be had, nothing is copied ahead. Does nothing when
    /// running, or when no copy is left.
    void start(int dirFd, const FolderCapabilities& capabilities, unsigned threads,
               std::size_t room);

    bool running() const noexcept { return !m_threads.empty(); }
    /// Whether copies are expected after those taken.
    bool expecting() const noexcept { return m_nextToTake < m_copies.size(); }

    /// The copy of `names`, which must be the next of those expected (else the copying ahead
    /// ends, nothing is handed out, what is made ahead is discarded, and nothing more is
    /// expected). Waits for it to be made. Nothing when it was left for the caller, or when the
    /// copying ahead has not started.
    std::optional<Made> take(const engine::NamePair& names);

    /// Waits until every copy that may be made now, before the next take(), is made or left.
    void finish() noexcept;

    /// Stops, discards what was made ahead, and expects nothing more.
    void drop() noexcept;

private:
    enum class State { kToMake, kMade, kLeft };
    struct Slot {
        State state = State::kToMake;
        Made made;
    };
    static Slot leftForThePass() { return {.state = State::kLeft, .made = {}}; }

    Slot& slotOf(std::size_t index) noexcept { return m_slots[index % m_slots.size()]; }
    void work() noexcept;
    Slot copyOne(std::size_t index) noexcept;
    /// Waits until the copy at `index` of `bytes` fits beside those made ahead, and counts it;
    /// false when stopping.
    bool roomFor(std::size_t index, off_t bytes) noexcept;
    Slot copyInto(const SourceFile& from, const std::string& target) const;

    // Set by the pass's thread while no copying thread runs, read-only while they do.
    int m_dirFd = -1;
    std::vector<engine::NamesOfCopy> m_copies;
    FolderCapabilities m_capabilities;
    std::size_t m_room = 0;
    std::vector<std::jthread> m_threads;  ///< the pass's thread starts and joins them

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Slot> m_slots;  ///< guarded by m_mutex; m_room of them: copy i in slot i % m_room
    std::size_t m_nextToMake = 0;  ///< guarded by m_mutex: the first no thread has begun
    std::size_t m_nextToTake = 0;  ///< guarded by m_mutex: the first take() has not handed out
    off_t m_bytesAhead = 0;        ///< guarded by m_mutex: made or being made, not handed out
    bool m_stopping = false;       ///< guarded by m_mutex
};

}  // namespace platform
