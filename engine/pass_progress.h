// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace engine {

/// Thrown by PassProgress inside a pass that the user asked to stop. The pass takes it as it
/// takes a failure (files done keep their new names, later ones are not touched), then refreshes
/// the file list and says that it was stopped. Not a PlatformError: nothing failed.
class PassCancelled {};

/// How far a pass has come, written by the thread that runs it and read by the window that shows
/// it, and the user's wish that it stop. Every function may be called from any thread.
class PassProgress {
public:
    /// The number of files the pass is to give new names.
    void setTotal(int files) noexcept { m_total.store(files); }
    int total() const noexcept { return m_total.load(); }
    /// The weight of the whole pass, the sum of the weights its files are started with; 0 when
    /// the files are not weighed, each then counting as one.
    void setTotalWeight(long long weight) noexcept { m_totalWeight.store(weight); }
    /// The files that have their new names.
    int filesDone() const noexcept { return m_done.load(); }
    /// The old name of the file being handled (raw bytes); empty before the first.
    std::string currentName() const;
    /// The new name it is to get.
    std::string currentNewName() const;
    /// How much of the pass is done, from 0 to 1: the weights of the files done and the part of
    /// the current file's weight that its copy has made.
    double fractionDone() const noexcept;
    /// Bytes of the current file's data copied so far, and its size; both 0 for a rename.
    long long bytesCopied() const noexcept { return m_bytesCopied.load(); }
    long long bytesToCopy() const noexcept { return m_bytesToCopy.load(); }

    /// Whether the pass is waiting for the disk to take what it did (at its end, or a large
    /// batch of copies on the way): nothing then moves, and Cancel cannot cut it short.
    bool flushing() const noexcept { return m_flushing.load(); }
    /// Set by the run's pass session alone (engine::PassSession), which knows when it waits.
    void setFlushing(bool flushing) noexcept { m_flushing.store(flushing); }

    /// Asks the pass to stop at its next file, or inside the copy it is making.
    void cancel() noexcept { m_cancelled.store(true); }
    bool cancelRequested() const noexcept { return m_cancelled.load(); }

    /// The pass is about to give `name` the name `newName`; `weight` is what the file counts
    /// for in fractionDone (its bytes to copy and a share for the file itself). Throws
    /// PassCancelled when the user asked it to stop.
    void startFile(const std::string& name, const std::string& newName = {}, long long weight = 0);
    /// The file started last has its new name.
    void finishFile() noexcept;
    /// `done` of the current copy's `size` bytes are copied. Throws PassCancelled when the user
    /// asked the pass to stop and the copy is not yet whole: the copy is then discarded by
    /// whoever makes it.
    void copied(long long done, long long size);

    // PassCancelled is thrown once: what the pass does on its way out (a cycle's files put back
    // under their old names) runs to its end.

private:
    void throwIfCancelled();

    std::atomic<int> m_total{0};
    std::atomic<int> m_done{0};
    std::atomic<long long> m_totalWeight{0};
    std::atomic<long long> m_weightDone{0};
    std::atomic<long long> m_currentWeight{0};
    std::atomic<long long> m_bytesCopied{0};
    std::atomic<long long> m_bytesToCopy{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_cancelThrown{false};
    std::atomic<bool> m_flushing{false};
    mutable std::mutex m_nameLock;
    std::string m_currentName;     ///< guarded by m_nameLock
    std::string m_currentNewName;  ///< guarded by m_nameLock
};

}  // namespace engine
