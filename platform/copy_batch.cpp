// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/copy_batch.h"

#include "engine/platform_error.h"
#include "platform/disk_flush.h"

namespace platform {

namespace {

constexpr off_t kMostBytes = off_t{64} << 20;

}  // namespace

void CopyBatch::add(std::unique_ptr<PendingFile> copy, off_t bytes) {
    m_copies.reserve(m_mostCopies);
    m_copies.push_back(std::move(copy));
    m_bytes += bytes;
}

bool CopyBatch::full() const noexcept {
    return m_copies.size() >= m_mostCopies || m_bytes >= kMostBytes;
}

void CopyBatch::publish(FolderCapabilities& capabilities, CopyObserver* observer) {
    std::vector<std::unique_ptr<PendingFile>> copies = std::move(m_copies);
    m_copies.clear();
    m_bytes = 0;
    std::vector<int> fds;
    fds.reserve(copies.size());
    for (const auto& copy : copies) {
        fds.push_back(copy->fd());
    }
    flushFiles(fds);
    for (auto& copy : copies) {
        // The way of naming was settled by a copy named on its own before any was held back,
        // so a copy that would have to be made again another way is a failure here.
        if (copy->publish(capabilities) != PendingFile::Outcome::kPublished) {
            throw engine::PlatformError(engine::kPathFileAccessError,
                                        "copy: the file system stopped taking names");
        }
        if (observer != nullptr) {
            observer->copyNamed(copy->name());
        }
        copy.reset();
    }
}

void CopyBatch::discard() noexcept {
    m_copies.clear();
    m_bytes = 0;
}

}  // namespace platform
