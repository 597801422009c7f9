// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Folders, clocks and peer programs for the pass benchmark. Every failure throws
// std::runtime_error: a benchmark that cannot set itself up must stop, not print figures.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// Where a pass benchmark runs, how often, and which of its cases, as its command line says:
/// `PROGRAM [FOLDER] [RUNS] [CASE...]` (every case when none is named).
struct Settings {
    std::string base = "/tmp";
    int runs = 5;
    std::vector<std::string> cases;

    /// Whether the case `name` is to run.
    bool wanted(const char* name) const;
};

/// The settings of the command line `argv`.
Settings readSettings(int argc, char** argv);

/// A fresh folder under `base`, removed with everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& base);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    /// `path()/name`, made as an empty folder.
    std::string makeSubfolder(const std::string& name) const;

private:
    std::string m_path;
};

/// The name of the `index`th (from 1) source file: "f00001.dat" onwards, so that the order of
/// the names is the order of the numbers, for the pass and for a shell's glob alike.
std::string sourceName(int index);
/// The name the pass gives it: "n1.dat" onwards (text before "n", start value "1", extension
/// "dat"), which is also what `rename 's/^f0*/n/'` makes of sourceName().
std::string targetName(int index);

/// Writes `count` files of `size` bytes each into `folder`, named by sourceName(). The bytes
/// differ from file to file, so that nothing can share or skip them.
void writeFiles(const std::string& folder, int count, long long size);

/// Flushes the file system that holds `folder`, so that no earlier write is still going to
/// the disk while something is timed.
void flushFileSystem(const std::string& folder);

/// The file system type of `folder` as `stat -f -c %T` names it.
std::string fileSystemType(const std::string& folder);

/// Runs `command` with /bin/sh in `folder` and returns its wall time in seconds. A command that
/// fails throws: a peer that did not do its work has no figure.
double timeShell(const std::string& folder, const std::string& command);

/// Wall time of `work` in seconds.
double timeCall(const std::function<void()>& work);

/// Throws unless the files at `path` and `copy` hold the same bytes.
void expectSameBytes(const std::string& path, const std::string& copy);

/// Number of names in `folder` that begin with `prefix`.
int countNames(const std::string& folder, const std::string& prefix);

/// Throws unless exactly `count` names in `folder` begin with `prefix`.
void expectCount(const std::string& folder, const std::string& prefix, int count);

/// The median time of each of `sides` sides of a comparison. `run(side, folder)` does one
/// side's work in the fresh folder `folder` and returns its seconds. The sides run in turn
/// `settings.runs` times, so that a slow spell of the disk falls on all, forwards and backwards
/// by turns, so that no side always follows the same one (what the one before left to the kernel
/// to tidy up, freed pages or a journal, is paid by whoever comes next). A first round, not
/// counted, warms up what the first run of a case would otherwise pay alone: on a tmpfs the first
/// 1 GiB copy after the source was written takes half as long again.
std::vector<double> medians(
    const Settings& settings, std::size_t sides,
    const std::function<double(std::size_t side, const ScratchFolder& folder)>& run);

}  // namespace bench
