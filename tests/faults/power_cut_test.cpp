// SPDX-License-Identifier: GPL-3.0-or-later
// Power cuts during a pass or its undo (in this run, or the recovery at the next start) and
// right after it: the file system is shut down at once without
// writing its log (the ioctl behind `xfs_io -x -c shutdown`: nothing more reaches the disk),
// then mounted again and read back. The cut comes at every counted point of a pass of each kind:
// before each call of the file operations and before the commit, inside each copy once its data is
// written and once it is named, and after the closing message. After every cut each original is
// whole, under its old name (always, when the old files are kept), its new one or, in a cycle, its
// temporary name, and no name holds a short or empty copy; after a cut that follows the closing
// message every file is under its new name; so too through the real window, cut the moment its
// message box shows. A pass on the file system while it is down shows the device message.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/crash_recovery.h"
#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "engine/undo.h"
#include "platform/posix_file_operations.h"
#include "platform/unique_fd.h"
#include "tests/faults/loop_image.h"
#include "tests/faults/modes.h"
#include "tests/faults/pass_runner_process.h"
#include "tests/faults/whole_files.h"
#include "tests/support/child_process.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watched_file_operations.h"

namespace {

using faults::Mode;
using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::kCannotSetUp;
using testing_support::patternBytes;
using testing_support::TempFolder;

constexpr int kFiles = 6;

struct FileSystem {
    const char* type;
    int megabytes;  // xfs wants 300 MiB at least; the image is sparse
};

struct Kind {
    const char* what;
    Mode mode;
    bool renumbering;  ///< old names n1.dat … numbered again from 1, in the list's byte order
    /// Cut inside each copy too (data written, copy named), copies made ahead of their turn or
    /// not; else only before each call, once the copies that may be made ahead are made.
    bool insideCopies = true;
};

constexpr Kind kKinds[] = {
    {"keep ticked", Mode::kKeep, false},
    {"keep ticked, copies made ahead", Mode::kKeep, false, false},
    {"keep not ticked", Mode::kMove, false},
    {"renumbering with cycles", Mode::kMove, true},
    {"keep not ticked, other hard links", Mode::kMoveLinked, false},
};

/// The real file operations, with a cut of the power at one counted point: before each call
/// that changes something, inside each copy (data written, copy named) where asked, or not at
/// all.
class CuttingFileOperations final : public testing_support::WatchedFileOperations,
                                    platform::CopyObserver {
public:
    CuttingFileOperations(std::string mountPoint, int cutAt, bool insideCopies)
        : m_mountPoint(std::move(mountPoint)), m_cutAt(cutAt) {
        if (insideCopies) {
            real().setObserver(this);
        }
    }

    bool cut() const { return m_cut; }
    bool cutFailed() const { return m_cutFailed; }
    /// Cuts now, unless it has been cut already. False when the file system would not stop.
    bool cutNow() {
        if (m_cut) {
            return true;
        }
        m_cut = true;
        return faults::cutPower(m_mountPoint);
    }

private:
    void beforeChange() override { point(); }
    void dataCopied(const std::string&) override { point(); }
    void copyNamed(const std::string&) override { point(); }
    void copyMade(const std::string&) override { point(); }

    void point() {
        if (m_points++ == m_cutAt) {
            finishCopyingAhead();
            m_cutFailed = !cutNow();
        }
    }

    std::string m_mountPoint;
    int m_cutAt;
    int m_points = 0;
    bool m_cut = false;
    bool m_cutFailed = false;
};

// The files of one pass in a fresh folder `work` of the mounted file system, and, for other
// hard links, a second link of each in `links`: on the disk before the pass begins.
struct PassFiles {
    Contents before;
    JpgRequest inputs;
    faults::Renames renames;
};

PassFiles makeFiles(const TempFolder& folder, const std::string& work, const Kind& kind) {
    folder.makeFolder(work);
    folder.makeFolder(work + ".links");
    PassFiles files;
    files.inputs.folder = folder.pathOf(work);
    for (int i = 0; i < kFiles; ++i) {
        // More than one page each, so that a short copy shows.
        const std::string name = kind.renumbering ? "n" + std::to_string(i + 1) + ".dat"
                                                  : testing_support::numbered("f", 100 + i);
        files.before[name] = patternBytes(4096 * static_cast<size_t>(1 + i % 3) + 7 * i + 1);
        folder.write(work + "/" + name, files.before[name]);
    }
    for (const auto& [name, bytes] : files.before) {
        files.inputs.selectedNames.push_back(name);
    }
    if (kind.renumbering) {
        files.inputs.parts.textBefore = "n";
        files.inputs.parts.extension = "dat";
        // Listed from the top down and numbered from 1: n6.dat and n1.dat change places, and so
        // do the other two pairs, three cycles.
        std::reverse(files.inputs.selectedNames.begin(), files.inputs.selectedNames.end());
        files.renames = faults::numberedRenames(files.inputs.selectedNames, 1, "n", "dat");
    } else {
        files.renames = faults::numberedRenames(files.inputs.selectedNames, 1, "", "jpg");
    }
    faults::prepare(kind.mode, files.inputs, folder.pathOf(work + ".links"));
    const platform::UniqueFd fd(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::syncfs(fd.get()) != 0) {
        throw std::runtime_error("syncfs");
    }
    return files;
}

// What the folder holds once the whole pass is done.
Contents finished(const PassFiles& files, Mode mode) {
    Contents expected = mode == Mode::kKeep ? files.before : Contents{};
    for (const auto& [oldName, newName] : files.renames) {
        expected[newName] = files.before.at(oldName);
    }
    return expected;
}

// What `work` holds once the image cut under `cutting` is mounted again: checked to hold every
// file whole under one name (under its old name, where the old files are kept), the other
// links untouched.
Contents readBackAfterTheCut(const CuttingFileOperations& cutting, const std::string& image,
                             const TempFolder& root, const std::string& work,
                             const PassFiles& files, Mode mode, ChildChecks& checks) {
    checks.expect(!cutting.cutFailed(), "the file system to shut down");
    checks.expect(::umount(root.path().c_str()) == 0, "the shut down file system to unmount");
    if (!faults::remountLoopImage(image, root.path())) {
        throw std::runtime_error("the image would not mount again");
    }
    const Contents after = root.contents(work);
    for (const std::string& problem :
         faults::wholenessProblemsWithParking(files.before, files.renames, after)) {
        checks.expect(false, problem.c_str());
    }
    if (mode == Mode::kKeep) {
        for (const auto& [name, bytes] : files.before) {
            checks.expect(after.contains(name) && after.at(name) == bytes,
                          ("the original " + name + " under its name").c_str());
        }
    }
    if (mode == Mode::kMoveLinked) {
        checks.expect(root.contents(work + ".links") == files.before, "the other links untouched");
    }
    return after;
}

struct Tally {
    int cuts = 0;
    int duringThePass = 0;
    int afterTheEnd = 0;
    int withNewNames = 0;  ///< cuts in the pass after which some files had their new names
};

// One pass of `kind` in the fresh folder `work`, cut at point `cutAt` or, when it has fewer
// points, after its closing message; checked once the image is mounted again. False when the
// cut came after the closing message.
bool cutOnePass(const Kind& kind, int cutAt, const std::string& work, const std::string& image,
                const TempFolder& root, ChildChecks& checks, Tally& tally) {
    const PassFiles files = makeFiles(root, work, kind);
    CuttingFileOperations cutting(root.path(), cutAt, kind.insideCopies);
    const testing_support::PassRun run = testing_support::runPass(files.inputs, cutting);
    const bool during = cutting.cut();
    if (!during) {
        checks.expect(run.finished(), "the pass to finish");
        checks.expect(cutting.cutNow(), "the file system to shut down");
        // A file system that has gone away answers EIO, which is the device message's.
        JpgRequest again = files.inputs;
        again.selectedNames = {files.renames.begin()->second};
        again.parts.textBefore = "x";  // a new name, so that the pass has to ask the file system
        again.keepOldFiles = true;
        const testing_support::PassRun gone = testing_support::runPass(again, cutting);
        checks.expect(
            gone.shown == std::vector<testing_support::Shown>{testing_support::kDeviceUnavailable},
            "the device message from the shut down file system");
    }
    const Contents after =
        readBackAfterTheCut(cutting, image, root, work, files, kind.mode, checks);
    if (during) {
        ++tally.duringThePass;
        tally.withNewNames += std::any_of(files.renames.begin(), files.renames.end(),
                                          [&](const auto& rename) {
                                              return rename.first != rename.second &&
                                                     after.contains(rename.second) &&
                                                     !files.before.contains(rename.second);
                                          })
                                  ? 1
                                  : 0;
    } else {
        ++tally.afterTheEnd;
        checks.expect(after == finished(files, kind.mode),
                      "every file under its new name after a cut that follows the message");
    }
    ++tally.cuts;
    return during;
}

int cutEveryPoint(const FileSystem& fs, const std::string& image, const TempFolder& root) {
    if (!faults::mountLoopImage(fs.type, image, fs.megabytes, root.path())) {
        return kCannotSetUp;
    }
    ChildChecks checks;
    int passes = 0;
    for (const Kind& kind : kKinds) {
        const std::string name = std::string(fs.type) + ", " + kind.what;
        checks.setCase(name.c_str());
        Tally tally;
        // The last run has no point left to cut at: it is cut after the closing message.
        for (int point = 0;
             cutOnePass(kind, point, "work" + std::to_string(passes++), image, root, checks, tally);
             ++point) {
        }
        std::printf(
            "%s: %d cuts, %d during the pass (%d leaving files under new names), %d after "
            "its closing message\n",
            name.c_str(), tally.cuts, tally.duringThePass, tally.withNewNames, tally.afterTheEnd);
        checks.expect(tally.afterTheEnd == 1 && tally.duringThePass >= kFiles,
                      "cuts during the pass and one after it");
    }
    ::umount(root.path().c_str());
    return checks.failures();
}

struct UndoKind {
    const char* what;
    Mode mode;
    bool renumbering;
    /// Taken back as the next start does, from the pass's record, not from this run's memory.
    bool fromRecord;
};

constexpr UndoKind kUndoKinds[] = {
    {"undo, keep ticked", Mode::kKeep, false, false},
    {"undo, keep not ticked", Mode::kMove, false, false},
    {"undo of a renumbering with cycles", Mode::kMove, true, false},
    {"undo, other hard links", Mode::kMoveLinked, false, false},
    {"recovery at start, keep ticked", Mode::kKeep, false, true},
    {"recovery at start, renumbering with cycles", Mode::kMove, true, true},
};

// A finished pass of `kind` in the fresh folder `work`, then its undo cut at point `cutAt` or,
// when it has fewer points, after its closing message; checked once the image is mounted again.
// False when the cut came after the closing message.
bool cutOneUndo(const UndoKind& kind, int cutAt, const std::string& work, const std::string& image,
                const TempFolder& root, ChildChecks& checks, Tally& tally) {
    const PassFiles files = makeFiles(root, work, Kind{kind.what, kind.mode, kind.renumbering});
    testing_support::MemoryRecordStore store;
    engine::PassJournal journal(store);
    {
        platform::PosixFileOperations plain;
        testing_support::MessageLog log;
        engine::runPass(files.inputs, plain, log, testing_support::noRefresh, nullptr, &journal);
        checks.expect(log.shown == std::vector<testing_support::Shown>{testing_support::kFinished},
                      "the pass to finish");
    }
    if (!journal.lastPass() || !store.text) {
        checks.expect(false, "a pass to take back");
        return false;
    }
    const engine::PassOutcome pass = kind.fromRecord
                                         ? engine::outcomeOf(*engine::parseRecord(*store.text))
                                         : *journal.lastPass();
    CuttingFileOperations cutting(root.path(), cutAt, true);
    testing_support::MessageLog log;
    bool undone = false;
    try {
        undone = engine::runUndo(engine::planInSession(cutting, pass), cutting, log,
                                 testing_support::noRefresh, nullptr, journal);
    } catch (const engine::PlatformError& error) {
        checks.expect(false, "a plan", error.what());
    }
    const bool during = cutting.cut();
    if (!during) {
        checks.expect(undone, "the undo to finish");
        checks.expect(cutting.cutNow(), "the file system to shut down");
    }
    // The undo's record is marked finished only once all it did is on the disk. A cut before it
    // changed anything may leave it finished: the folder is then as the pass left it, whole.
    // (At start, an undo that did not finish keeps the record of the pass it was to take back.)
    checks.expect(undone == !during, "the undo to say whether it finished");
    const std::optional<engine::PassRecord> record =
        store.text ? engine::parseRecord(*store.text) : std::nullopt;
    const bool recordFinished =
        record && record->kind == engine::PassRecord::Kind::kUndo && record->finished;
    const Contents after =
        readBackAfterTheCut(cutting, image, root, work, files, kind.mode, checks);
    if (during) {
        ++tally.duringThePass;
        checks.expect(!recordFinished || after == finished(files, kind.mode),
                      "the undo's record left for the next start once it changed a file",
                      "cut at point " + std::to_string(cutAt) + "\n");
    } else {
        ++tally.afterTheEnd;
        checks.expect(recordFinished, "the undo's record marked finished");
        checks.expect(after == files.before,
                      "every file under its old name after a cut that follows the message");
    }
    ++tally.cuts;
    return during;
}

int cutEveryPointOfAnUndo(const FileSystem& fs, const std::string& image, const TempFolder& root) {
    if (!faults::mountLoopImage(fs.type, image, fs.megabytes, root.path())) {
        return kCannotSetUp;
    }
    ChildChecks checks;
    int undos = 0;
    for (const UndoKind& kind : kUndoKinds) {
        const std::string name = std::string(fs.type) + ", " + kind.what;
        checks.setCase(name.c_str());
        Tally tally;
        for (int point = 0;
             cutOneUndo(kind, point, "undo" + std::to_string(undos++), image, root, checks, tally);
             ++point) {
        }
        std::printf("%s: %d cuts, %d during the undo, %d after its closing message\n", name.c_str(),
                    tally.cuts, tally.duringThePass, tally.afterTheEnd);
        checks.expect(tally.afterTheEnd == 1 && tally.duringThePass >= kFiles,
                      "cuts during the undo and one after it");
    }
    ::umount(root.path().c_str());
    return checks.failures();
}

#ifdef BUTTON_RUNNER
// Through the real window: the power is cut the moment the pass's message box shows, which must
// find every file under its new name, whole.
int cutAsTheBoxShows(const FileSystem& fs, const std::string& image, const TempFolder& root) {
    if (!faults::mountLoopImage(fs.type, image, fs.megabytes, root.path())) {
        return kCannotSetUp;
    }
    struct WindowKind {
        const char* what;
        bool keep;
        bool renumbering;  ///< n1.dat … n12.dat, listed n1, n10, n11, n12, n2 …: chains and cycles
    };
    ChildChecks checks;
    for (const WindowKind& kind :
         {WindowKind{"keep ticked", true, false}, WindowKind{"keep not ticked", false, false},
          WindowKind{"renumbering with cycles", false, true}}) {
        const std::string name = std::string(fs.type) + ", the window, " + kind.what;
        checks.setCase(name.c_str());
        const std::string work = std::string("window-") + (kind.keep ? "keep" : "move") +
                                 (kind.renumbering ? "-cycles" : "");
        root.makeFolder(work);
        Contents before;
        for (int i = 1; i <= 12; ++i) {
            const std::string file = kind.renumbering ? "n" + std::to_string(i) + ".dat"
                                                      : testing_support::numbered("f", 100 + i);
            before[file] = patternBytes(4096 * static_cast<size_t>(1 + i % 3) + 5 * i);
            root.write(work + "/" + file, before[file]);
        }
        {
            const platform::UniqueFd fd(::open(root.path().c_str(), O_RDONLY | O_DIRECTORY));
            checks.expect(fd.valid() && ::syncfs(fd.get()) == 0, "the files on the disk");
        }
        // The window lists them in this order and numbers them n1.dat onwards.
        Contents expected = kind.keep ? before : Contents{};
        int number = 1;
        for (const auto& [file, bytes] : before) {
            expected["n" + std::to_string(number++) + ".dat"] = bytes;
        }
        faults::PassRunnerProcess runner(
            {BUTTON_RUNNER, root.pathOf(work), kind.keep ? "keep" : "move"});
        std::string line;
        do {
            line = runner.readLine();
        } while (!line.empty() && line != "ended");
        checks.expect(line == "ended", "the pass's message box");
        checks.expect(faults::cutPower(root.path()), "the file system to shut down");
        runner.kill();
        checks.expect(::umount(root.path().c_str()) == 0, "the shut down file system to unmount");
        if (!faults::remountLoopImage(image, root.path())) {
            throw std::runtime_error("the image would not mount again");
        }
        checks.expect(root.contents(work) == expected,
                      "every file under its new name after a cut as the message showed");
    }
    ::umount(root.path().c_str());
    return checks.failures();
}
#endif

void PrintTo(const FileSystem& fs, std::ostream* out) {
    *out << fs.type;
}

class PowerCut : public testing::TestWithParam<FileSystem> {};

TEST_P(PowerCut, AtEveryPointOfAPassEveryFileIsWholeAndAfterItsEndEveryNameIsThere) {
    const TempFolder images;
    const TempFolder root;
    const FileSystem fs = GetParam();
    testing_support::expectChildPassed(
        testing_support::inPrivateMountNamespace(
            [&] { return cutEveryPoint(fs, images.pathOf(std::string(fs.type) + ".img"), root); }),
        "needs root, a private mount namespace, loop devices and mkfs, and a file system that can "
        "be shut down");
}

TEST_P(PowerCut, AtEveryPointOfAnUndoEveryFileIsWholeAndAfterItsEndEveryOldNameIsBack) {
    const TempFolder images;
    const TempFolder root;
    const FileSystem fs = GetParam();
    testing_support::expectChildPassed(
        testing_support::inPrivateMountNamespace([&] {
            return cutEveryPointOfAnUndo(fs, images.pathOf(std::string(fs.type) + ".img"), root);
        }),
        "needs root, a private mount namespace, loop devices and mkfs, and a file system that can "
        "be shut down");
}

#ifdef BUTTON_RUNNER
TEST_P(PowerCut, AsTheWindowsMessageShowsEveryFileIsUnderItsNewName) {
    const TempFolder images;
    const TempFolder root;
    const FileSystem fs = GetParam();
    testing_support::expectChildPassed(
        testing_support::inPrivateMountNamespace([&] {
            return cutAsTheBoxShows(fs, images.pathOf(std::string(fs.type) + ".img"), root);
        }),
        "needs root, a private mount namespace, loop devices and mkfs, and a file system that can "
        "be shut down");
}
#endif

// XFS without reflink, so that its copies are written as data and not cloned.
INSTANTIATE_TEST_SUITE_P(FileSystems, PowerCut,
                         testing::Values(FileSystem{"ext4", 32}, FileSystem{"xfs", 300}),
                         [](const testing::TestParamInfo<FileSystem>& info) {
                             return std::string(info.param.type);
                         });

}  // namespace
