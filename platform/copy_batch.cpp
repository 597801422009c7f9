// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/copy_batch.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>

#include "engine/platform_error.h"
#include "platform/disk_flush.h"

namespace platform {

namespace {

constexpr std::size_t kMostCopies = 1024;
constexpr off_t kMostBytes = off_t{64} << 20;

// The descriptors open in this process now, or a generous guess where /proc is not there.
long long openDescriptors() noexcept {
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) {
        return 64;
    }
    long long open = 0;
    while (::readdir(fds) != nullptr) {
        ++open;
    }
    ::closedir(fds);
    return open;
}

}  // namespace

std::size_t CopyBatch::fitDescriptorLimit(std::size_t ahead) {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        m_mostCopies = 1;
        return 0;
    }
    // A copy being made holds its source and itself; more are kept for the rest of the program
    // (a listing, an icon, a font while the progress window paints) and for the folder's flush.
    constexpr long long kSpare = 64;
    const long long free =
        limit.rlim_cur == RLIM_INFINITY
            ? static_cast<long long>(kMostCopies + ahead)
            : static_cast<long long>(limit.rlim_cur) - openDescriptors() - kSpare;
    const long long left = std::clamp<long long>(free / 8, 0, static_cast<long long>(ahead));
    m_mostCopies = static_cast<std::size_t>(
        std::clamp<long long>(free - left, 1, static_cast<long long>(kMostCopies)));
    return static_cast<std::size_t>(left);
}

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
