// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass_progress.h"

#include <algorithm>

namespace engine {

// Holds the counters and names through which the thread running a pass shows its progress to a
// reader on another thread. startFile opens a file and resets its byte counts, copied updates
// them, and finishFile adds the file's weight to the sum done; fractionDone combines these. The
// two names share one mutex, while the numbers are separate atomics.
std::string PassProgress::currentName() const {
    const std::lock_guard<std::mutex> lock(m_nameLock);
    return m_currentName;
}

std::string PassProgress::currentNewName() const {
    const std::lock_guard<std::mutex> lock(m_nameLock);
    return m_currentNewName;
}

double PassProgress::fractionDone() const noexcept {
    const long long toCopy = m_bytesToCopy.load();
    const double partOfCurrent =
        toCopy > 0 ? static_cast<double>(m_bytesCopied.load()) / static_cast<double>(toCopy) : 0;
    const long long totalWeight = m_totalWeight.load();
    double fraction = 0;
    if (totalWeight > 0) {
        // The copied part scales only the current file's weight. Unweighed, with one of four files
        // done and half the next copied, the other branch gives (1 + 0.5) / 4 = 0.375.
        fraction = (static_cast<double>(m_weightDone.load()) +
                    partOfCurrent * static_cast<double>(m_currentWeight.load())) /
                   static_cast<double>(totalWeight);
    } else if (m_total.load() > 0) {
        fraction = (m_done.load() + partOfCurrent) / m_total.load();
    }
    return std::clamp(fraction, 0.0, 1.0);
}

void PassProgress::startFile(const std::string& name, const std::string& newName,
                             long long weight) {
    throwIfCancelled();
    {
        const std::lock_guard<std::mutex> lock(m_nameLock);
        m_currentName = name;
        m_currentNewName = newName;
    }
    m_bytesCopied.store(0);
    m_bytesToCopy.store(0);
    m_currentWeight.store(weight);
}

void PassProgress::finishFile() noexcept {
    m_weightDone.fetch_add(m_currentWeight.exchange(0));
    m_bytesToCopy.store(0);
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
    // The cancel flag is tested first, so the one throw is not used up before a cancel.
    if (m_cancelled.load() && !m_cancelThrown.exchange(true)) {
        throw PassCancelled();
    }
}

}  // namespace engine
