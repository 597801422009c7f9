// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass_progress.h"

namespace engine {

std::string PassProgress::currentName() const {
    const std::lock_guard<std::mutex> lock(m_nameLock);
    return m_currentName;
}

void PassProgress::startFile(const std::string& name) {
    throwIfCancelled();
    {
        const std::lock_guard<std::mutex> lock(m_nameLock);
        m_currentName = name;
    }
    m_bytesCopied.store(0);
    m_bytesToCopy.store(0);
}

void PassProgress::finishFile() noexcept {
    m_done.fetch_add(1);
}

void PassProgress::copied(long long done, long long size) {
    m_bytesToCopy.store(size);
    m_bytesCopied.store(done);
    // A copy that is whole is kept: the pass then stops before its next file.
    if (done < size) {
        throwIfCancelled();
    }
}

void PassProgress::throwIfCancelled() {
    if (m_cancelled.load() && !m_cancelThrown.exchange(true)) {
        throw PassCancelled();
    }
}

}  // namespace engine
