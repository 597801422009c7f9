// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

#include <sys/types.h>

#include <memory>
#include <vector>

#include "platform/copy_observer.h"
#include "platform/folder_capabilities.h"
#include "platform/pending_file.h"

namespace platform {

/// Copies whose data is written but which have no name yet, all in one folder. They get their
/// names together once their data is on the disk: one flush for many copies, where a flush of
/// each before its name would cost a disk round trip per file, and never a name that holds a
/// copy a power cut could still empty. An unnamed copy leaves nothing behind when the power goes.
///
/// A batch is full after kMostCopies copies (each holds a descriptor; fewer where the process may
/// not open so many, as setMostCopies says) or 64 MiB of data, so that the copies of a long pass
/// appear as it goes and its end has little left to flush. Until setMostCopies is called, each
/// copy is named at once.
class CopyBatch {
public:
    CopyBatch() = default;
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    bool empty() const noexcept { return m_copies.empty(); }
    /// The bytes of data the batch holds.
    off_t bytes() const noexcept { return m_bytes; }

    /// The copies a batch holds at most, where the process may open so many (shareDescriptors).
    static constexpr std::size_t kMostCopies = 1024;
    /// Holds no more than `most` copies at once (each holds a descriptor): the rest of them, as
    /// shareDescriptors gave it.
    void setMostCopies(std::size_t most) noexcept { m_mostCopies = std::max<std::size_t>(most, 1); }

    /// Adds a copy whose data (`bytes` of it) and attributes are written.
    void add(std::unique_ptr<PendingFile> copy, off_t bytes);
    /// Whether the copies held should get their names now rather than wait for more.
    bool full() const noexcept;

    /// Flushes the data of every copy, then gives them their names in the order they were added.
    /// The first that cannot be named stops it: it and the copies after it are discarded, and its
    /// failure is thrown (a flush that fails discards them all). Leaves the batch empty.
    /// `observer`, if not null, hears of each name given.
    void publish(FolderCapabilities& capabilities, CopyObserver* observer);

    /// Discards every copy held, leaving nothing of them in the folder.
    void discard() noexcept;

private:
    std::vector<std::unique_ptr<PendingFile>> m_copies;
    off_t m_bytes = 0;
    std::size_t m_mostCopies = 1;
};

}  // namespace platform
