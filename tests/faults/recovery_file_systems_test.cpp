// SPDX-License-Identifier: GPL-3.0-or-later
// A pass killed on the file systems where a kill leaves copies behind, then put right as the
// next start does, with each answer. Through FUSE without O_TMPFILE (bindfs, sshfs) the copies of
// a pass wait under hidden names for their batch's flush, and without no-replace renames (bindfs)
// a move or a move back is a copy under a hidden name too; on FAT and exFAT through FUSE (neither
// no-replace renames nor hard links) a copy is written straight into its new name, and a kill
// in the middle leaves it short there. Either answer leaves none of them, and every file whole.
// Each file system is made for real in a child with its own mount namespace; each kill point is
// one counted call of the file operations, as in recovery_kill_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/crash_recovery.h"
#include "engine/undo.h"
#include "engine/undo_messages.h"
#include "platform/posix_file_operations.h"
#include "platform/record_file.h"
#include "tests/faults/kill_points.h"
#include "tests/faults/pass_runner_process.h"
#include "tests/faults/whole_files.h"
#include "tests/support/child_process.h"
#include "tests/support/file_systems.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::FileSystem;
using testing_support::TempFolder;

constexpr char kNeeds[] =
    "needs root, a private mount namespace, loop devices, /dev/fuse and the file systems' "
    "programs that tools/setup.sh installs";

constexpr int kKillPoints = 12;  // for each case and each answer

enum class Answer { kUndo, kLeaveAsIs };

// Where the kills fall.
enum class Kills {
    kOverThePass,  ///< spread over the whole pass, as recovery_kill_test spreads them
    kOverOneCopy,  ///< at consecutive calls from the pass's middle: every step of a copy
};

// What is killed: the pass, or its undo once the pass has finished.
enum class Killed { kPass, kUndo };

struct Case {
    FileSystem fileSystem;
    bool keep;
    int files;
    std::size_t size;  ///< of each file: more than a block, for a kill inside a copy's data
    Kills kills;
    Killed killed = Killed::kPass;
};

constexpr std::size_t kLarge = (std::size_t{5} << 20) / 4;

const Case kCases[] = {
    {FileSystem::kBindfs, true, 24, 9000, Kills::kOverThePass},
    {FileSystem::kSshfs, true, 24, 9000, Kills::kOverThePass},
    // Without no-replace renames every move is a copy, a flush and a delete, the copy under a
    // hidden name until it is linked: of the pass, and of its undo.
    {FileSystem::kBindfs, false, 12, 9000, Kills::kOverThePass},
    {FileSystem::kBindfs, false, 12, 9000, Kills::kOverThePass, Killed::kUndo},
    {FileSystem::kFat, true, 6, kLarge, Kills::kOverOneCopy},
    {FileSystem::kFat, false, 6, kLarge, Kills::kOverOneCopy},
    {FileSystem::kExfat, true, 6, kLarge, Kills::kOverOneCopy},
    {FileSystem::kExfat, false, 6, kLarge, Kills::kOverOneCopy},
};

std::string describe(const Case& c) {
    return std::string(testing_support::nameOf(c.fileSystem)) +
           (c.keep ? ", keep ticked" : ", keep not ticked") +
           (c.killed == Killed::kUndo ? ", its undo" : "");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << describe(c);
}

// A folder of the case's files inside the mount, f0 … and the names pass_runner gives them.
struct Scene {
    Scene(const TempFolder& mountPoint, const std::string& sub, const Case& c)
        : mount(mountPoint), folder(mountPoint.pathOf(sub)), sub(sub) {
        mount.makeFolder(sub);
        std::vector<std::string> names;
        for (int i = 0; i < c.files; ++i) {
            const std::string name = "f" + std::to_string(i);
            before[name] = testing_support::patternBytes(c.size + static_cast<std::size_t>(i) * 7)
                               .substr(static_cast<std::size_t>(i));
            testing_support::writeFile(folder + "/" + name, before[name]);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        renames = faults::numberedRenames(names, 1, "n", "dat");
    }
    // Gone with the case, so that a small image holds every case in turn.
    ~Scene() { mount.remove(sub); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    Contents contents() const { return mount.contents(sub); }

    const TempFolder& mount;
    std::string folder;
    std::string sub;
    Contents before;
    faults::Renames renames;
};

faults::PassRunnerProcess runnerOver(const Scene& scene, const Case& c, const std::string& how,
                                     Killed killed) {
    std::vector<std::string> argv{PASS_RUNNER, scene.folder, c.keep ? "keep" : "move", how, "1"};
    if (killed == Killed::kUndo) {
        argv.emplace_back("undo");
    }
    return faults::PassRunnerProcess(argv);
}

// What the kill left: hidden entries, and files under a new name that hold less than a whole
// copy of their original.
struct Leftovers {
    int hidden = 0;
    int partial = 0;
};

Leftovers leftoversIn(const Scene& scene) {
    Leftovers found;
    for (const auto& [name, bytes] : scene.contents()) {
        found.hidden += name.starts_with(".") ? 1 : 0;
        for (const auto& [oldName, newName] : scene.renames) {
            if (newName == name && bytes != scene.before.at(oldName)) {
                ++found.partial;
            }
        }
    }
    return found;
}

// Puts the pass that `record` describes right with `answer`, as the program's next start does.
void putRight(const platform::AbandonedRecord& record, Answer answer, ChildChecks& checks) {
    const engine::PassOutcome pass = engine::outcomeOf(record.record);
    platform::PosixFileOperations files;
    checks.expect(engine::folderHoldsThePass(pass, files), "the folder to hold the pass");
    std::optional<engine::UndoPlan> plan;
    try {
        plan = engine::planInSession(
            files, pass, answer == Answer::kUndo ? engine::planUndo : engine::planLeaveAsIs);
    } catch (const engine::PlatformError& error) {
        checks.expect(false, "a plan", error.what());
        return;
    }
    testing_support::MemoryRecordStore store;
    engine::PassJournal journal(store);
    testing_support::MessageLog log;
    const bool done =
        engine::runUndo(*plan, files, log, testing_support::noRefresh, nullptr, journal);
    checks.expect(
        done && log.shown.size() == 1 &&
            log.shown.front().text.find(engine::undo_messages::kLeftAlone) == std::string::npos,
        "the folder put right with no file left alone",
        log.shown.empty() ? "" : log.shown.front().text + "\n");
    platform::removeRecord(record);
}

// Kills a pass of `c` at kKillPoints points and puts each right with `answer`; returns what the
// kills left behind, summed.
Leftovers killAndPutRight(const TempFolder& mountPoint, const Case& c, Answer answer,
                          const std::string& stateFolder, ChildChecks& checks) {
    // The calls of the whole pass, and of its undo after it, and the folder the pass leaves.
    Contents passed;
    const auto callsOf = [&](Killed killed) {
        const Scene whole(mountPoint, "whole", c);
        const long counted = runnerOver(whole, c, "count", killed).readCalls();
        if (killed == Killed::kPass) {
            passed = whole.contents();
        }
        return counted;
    };
    const long passCalls = callsOf(Killed::kPass);
    const long first = c.killed == Killed::kUndo ? passCalls : 0;
    const long calls = c.killed == Killed::kUndo ? callsOf(Killed::kUndo) - passCalls : passCalls;
    checks.expect(calls >= kKillPoints, "enough calls to spread the kills over");
    Leftovers seen;
    int withHidden = 0;
    int withPartial = 0;
    const faults::KillPoints points{calls, calls >= kKillPoints ? kKillPoints : 0, first,
                                    c.kills == Kills::kOverOneCopy};
    faults::killAtEachPoint(
        points,
        [&](int point) {
            return Scene(mountPoint,
                         (answer == Answer::kUndo ? "undo-" : "leave-") + std::to_string(point), c);
        },
        [&](const Scene& scene, long call) {
            return runnerOver(scene, c, std::to_string(call), c.killed);
        },
        [&](const Scene& scene, const faults::Kill& kill) {
            // 元に戻す after an undo cut short gives back the folder as the pass left it.
            const Contents& start = c.killed == Killed::kUndo ? passed : scene.before;
            checks.expect(kill.stopped() && kill.interrupted, "the pass stopped, killed",
                          kill.line + "\n");
            const Leftovers left = leftoversIn(scene);
            seen.hidden = std::max(seen.hidden, left.hidden);
            seen.partial = std::max(seen.partial, left.partial);
            withHidden += left.hidden > 0 ? 1 : 0;
            withPartial += left.partial > 0 ? 1 : 0;

            const std::vector<platform::AbandonedRecord> records =
                platform::abandonedRecords(stateFolder);
            checks.expect(records.size() <= 1, "one record at most");
            if (records.empty()) {
                // Killed while its record was being made: nothing was touched yet.
                checks.expectContents(scene.contents(), {start}, "the folder untouched");
                return;
            }
            putRight(records.front(), answer, checks);
            const Contents after = scene.contents();
            for (const auto& [name, bytes] : after) {
                checks.expect(!name.starts_with("."), "no hidden entry left", name + "\n");
            }
            if (answer == Answer::kUndo) {
                checks.expectContents(after, {start}, "the folder as before the pass");
            } else {
                for (const std::string& problem :
                     faults::wholenessProblems(scene.before, scene.renames, after)) {
                    checks.expect(false, "every file whole", problem + "\n");
                }
            }
        });
    std::printf(
        "%s, %s: %d kills over %ld calls; %d left hidden copies (at most %d), %d a copy "
        "cut short\n",
        describe(c).c_str(), answer == Answer::kUndo ? "元に戻す" : "そのまま", kKillPoints, calls,
        withHidden, seen.hidden, withPartial);
    return {withHidden, withPartial};
}

class KilledOnFileSystem : public testing::TestWithParam<Case> {};

TEST_P(KilledOnFileSystem, EitherAnswerLeavesNoCopyBehind) {
    const Case c = GetParam();
    TempFolder scratch;
    TempFolder mountPoint;
    TempFolder state;
    testing_support::expectChildPassed(
        testing_support::inPrivateMountNamespace([&] {
            const auto mounted =
                testing_support::mountIfPossible(c.fileSystem, scratch.path(), mountPoint.path());
            if (!mounted) {
                return testing_support::kCannotSetUp;
            }
            ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
            const std::string stateFolder = state.path() + "/zurario";
            ChildChecks checks;
            const testing_support::SafeNaming naming =
                testing_support::safeNamingIn(mountPoint.path());
            // Where the old files go and a no-replace rename is had, each file moves by one
            // rename and no copy is made: the kills then fall over the whole pass, of as many
            // files as the other cases of renames have, for calls enough to kill at.
            const bool movedByRenames = !c.keep && naming.noReplaceRename;
            Case met = c;
            if (movedByRenames) {
                met.kills = Kills::kOverThePass;
                met.files = 12;
                met.size = 9000;
            }
            for (const Answer answer : {Answer::kUndo, Answer::kLeaveAsIs}) {
                checks.setCase(answer == Answer::kUndo ? "元に戻す" : "そのまま");
                const Leftovers left =
                    killAndPutRight(mountPoint, met, answer, stateFolder, checks);
                // The kills must have met what this is about, or the test shows nothing.
                if (movedByRenames) {
                    checks.expect(left.hidden == 0 && left.partial == 0,
                                  "every file moved by a rename, no copy made");
                } else if (naming.copiesWrittenIntoTheirNewName()) {
                    checks.expect(left.partial > 0, "a kill in the middle of a copy");
                } else {
                    checks.expect(left.hidden > 0, "a kill while copies waited under hidden names");
                }
            }
            return checks.failures();
        }),
        kNeeds);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KilledOnFileSystem, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = describe(info.param);
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

}  // namespace
