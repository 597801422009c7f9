// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A FUSE file system made for the tests of a long pass: it shows a folder of its own, passing
// every call through, and can hold the calls that move a file's data or its name (reads and
// renames, or flushes of a folder) until the test lets them go. A pass on it can thus be stopped at
// a chosen point, inside a copy or just before a rename, for as long as a test needs, without a
// sleep.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct fuse;

namespace testing_support {

class PausingFileSystem {
public:
    /// Moves this process into a mount namespace of its own, so that the mount goes with the
    /// process however it ends. Must be called before the process starts a second thread; false
    /// when it may not (not root, or confined).
    static bool enterPrivateMountNamespace();

    /// Mounts the file system over a fresh folder, showing another fresh folder (backing()).
    /// Throws std::runtime_error, saying why, when it cannot be mounted here.
    PausingFileSystem();
    /// Lets every held call go, then unmounts.
    ~PausingFileSystem();
    PausingFileSystem(const PausingFileSystem&) = delete;
    PausingFileSystem& operator=(const PausingFileSystem&) = delete;

    /// The folder the file system is mounted at.
    const std::string& mountPoint() const { return m_mountPoint; }
    /// The folder it shows. Files written here, not through the mount, are in no cache of the
    /// kernel's, so that reading them through the mount always comes to this file system.
    const std::string& backing() const { return m_backing; }

    /// From now on, every read of a file's data and every rename waits until release().
    void hold();
    /// From now on, reads wait until release() once `bytes` have been read through the mount in
    /// all: a copy is held part way.
    void holdAfter(long long bytes);
    /// From now on, renames wait until release() once `renames` more have passed: a pass that
    /// renames is held after its first few files, or inside a cycle once one file is parked.
    void holdRenamesAfter(int renames);
    /// From now on, every flush of a folder (fsync on a folder) waits until release(); other
    /// calls pass.
    void holdFolderFlushes();
    /// Lets the held calls go, and those that come later pass.
    void release();
    /// From now on, reads of a file's data come at no more than `bytesPerSecond`, as from a slow
    /// network share; 0 lifts the limit. For benchmarks: what a test checks never hangs on time.
    void limitReadRate(long long bytesPerSecond);
    /// How many calls are waiting now.
    int heldCalls() const;
    /// Waits, for at most `longest`, until a call is held; true once one is.
    bool waitForHeldCall(std::chrono::milliseconds longest) const;
    /// Bytes read through the mount so far.
    long long bytesRead() const;

    // Called by the file system's threads.
    void passGate(bool isRead);
    void passFolderFlushGate();
    void countOpenFolder(int change);
    void countRead(long long bytes);
    void paceRead(long long bytes);
    std::string backingPath(const char* path) const { return m_backing + path; }

private:
    std::string m_root;
    std::string m_mountPoint;
    std::string m_backing;
    struct fuse* m_fuse = nullptr;
    std::thread m_loop;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    bool m_held = false;
    bool m_holdFolderFlushes = false;
    int m_openFolders = 0;
    long long m_holdAt = -1;
    int m_renamesToPass = -1;
    int m_waiting = 0;
    long long m_bytesRead = 0;
    long long m_readRate = 0;
    std::chrono::steady_clock::time_point m_readFree{};
};

}  // namespace testing_support
