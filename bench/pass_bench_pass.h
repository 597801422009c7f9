// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real renaming pass as the benchmark drives it: every file of a folder selected, the real
// file operations, and the pass's own word on whether it finished.

#include <string>
#include <utility>
#include <vector>

namespace bench {

/// A timed pass that numbers files 1 to `count` of `folder` (sourceName() order) as targetName()
/// gives them.
class TimedPass {
public:
    TimedPass(std::string folder, int count, bool keepOldFiles);
    /// A pass that numbers `names` of `folder`, in that order, from `startText` with the same
    /// text before ("n") and extension ("dat").
    TimedPass(std::string folder, std::vector<std::string> names, std::string startText,
              bool keepOldFiles);

    /// Runs the pass once with a fresh PosixFileOperations and returns its wall time in
    /// seconds. Throws std::runtime_error unless the pass showed its completion message.
    double run() const;
    /// Has the pass keep its record (and remember itself for its undo) in `stateFolder`, as
    /// the window's passes do.
    void keepRecordIn(std::string stateFolder) { m_stateFolder = std::move(stateFolder); }

private:
    std::string m_folder;
    std::vector<std::string> m_names;
    std::string m_startText = "1";
    bool m_keepOldFiles;
    std::string m_stateFolder;  ///< empty: no record
};

/// Peak resident memory (VmHWM) of this process so far, in KiB.
long peakMemoryKiB();

}  // namespace bench
