// SPDX-License-Identifier: GPL-3.0-or-later
// A drive pulled in the middle of a pass (its FUSE daemon killed, as a phone pulled out or a
// share dropped), then back: the pass's record stays unfinished, and the next start puts right
// what the cut left, though the drive comes back under another device number.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/crash_recovery.h"
#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "engine/pass_record.h"
#include "engine/undo.h"
#include "engine/undo_plan.h"
#include "platform/posix_file_operations.h"
#include "tests/faults/act_during_copy.h"
#include "tests/support/child_process.h"
#include "tests/support/file_systems.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::TempFolder;

constexpr char kNeeds[] = "needs root, a private mount namespace, FUSE and bindfs";

// Each setting of keepOldFiles gets a child process with its own mount namespace. The checks are
// gathered in ChildChecks and handed back as the child's return value, which expectChildPassed
// judges.
TEST(PulledDrive, WhatACutLeftIsPutRightWhenTheDriveIsBack) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep ticked" : "keep not ticked");
        // Made anew for each setting, and outside the child, so both folders outlast the mounts
        // laid on them.
        TempFolder scratch;
        TempFolder mountPoint;
        testing_support::expectChildPassed(
            testing_support::inPrivateMountNamespace([&] {
                const auto mounted = testing_support::mountIfPossible(
                    testing_support::FileSystem::kBindfs, scratch.path(), mountPoint.path());
                // A mount that can't be had is reported as a setup that failed, apart from the
                // count of failed checks.
                if (!mounted) {
                    return testing_support::kCannotSetUp;
                }
                ChildChecks checks;
                checks.setCase(keep ? "keep ticked" : "keep not ticked");
                testing_support::JpgRequest inputs;
                inputs.folder = mountPoint.path();
                inputs.keepOldFiles = keep;
                for (int i = 0; i < 6; ++i) {
                    const std::string name = testing_support::numbered("f", i);
                    // Sizes run from 70000 bytes at i = 0 to 70065 at i = 5, so no two files are
                    // alike and bytes under the wrong name show in the comparison with before.
                    testing_support::writeFile(mountPoint.pathOf(name),
                                               testing_support::patternBytes(70000 + 13 * i));
                    inputs.selectedNames.push_back(name);
                }
                const Contents before = mountPoint.contents();

                testing_support::MemoryRecordStore store;
                engine::PassJournal journal(store);
                platform::PosixFileOperations files;
                // f2 is the third of the six files, with two before it and three after, so the
                // daemon dies inside the pass and not at either end.
                faults::ActDuringCopy pull("f2", [&] { mounted->killDaemon(); });
                files.setObserver(&pull);
                testing_support::MessageLog log;
                engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
                // Without this check, a pass that never met the cut would leave the checks below
                // proving nothing about one.
                checks.expect(pull.acted(), "the copy to be met");
                // The whole list is compared: a second message, or none, fails too.
                checks.expect(
                    log.shown ==
                        std::vector<testing_support::Shown>{testing_support::kDeviceUnavailable},
                    "the device message");
                // Empty both when nothing was stored and when the stored text does not parse.
                const std::optional<engine::PassRecord> record =
                    store.text ? engine::parseRecord(*store.text) : std::nullopt;
                checks.expect(record && !record->finished, "the record left for the next start");
                // Closing the journal stands in for the program's end; it must not drop the record
                // of an unfinished pass.
                journal.close();
                checks.expect(store.text.has_value(), "the record kept at the program's end");
                // A failed expect does not end the child, so this return guards the dereference of
                // record below.
                if (!record) {
                    return checks.failures();
                }

                // The drive is back: the dead mount goes, and what it showed is mounted where
                // it was, with another device number.
                const char* at = mountPoint.path().c_str();
                // MNT_DETACH takes the mount away even while something still holds it busy, where
                // a plain unmount would fail with EBUSY. The bind mount then shows the folder that
                // lay behind the daemon, at the same path.
                if (::umount2(at, MNT_DETACH) != 0 ||
                    ::mount(mounted->backing().c_str(), at, nullptr, MS_BIND, nullptr) != 0) {
                    return testing_support::kCannotSetUp;
                }
                // From here on only the parsed record and a fresh PosixFileOperations are used, as
                // a new start would have nothing else from the cut pass.
                const engine::PassOutcome pass = engine::outcomeOf(*record);
                platform::PosixFileOperations again;
                checks.expect(engine::folderHoldsThePass(pass, again), "the folder found again");
                const engine::UndoPlan plan = engine::planInSession(again, pass);
                testing_support::MemoryRecordStore nextStore;
                // The undo keeps its record in a store of its own, apart from the one the cut pass
                // wrote.
                engine::PassJournal next(nextStore);
                testing_support::MessageLog nextLog;
                checks.expect(engine::runUndo(plan, again, nextLog, testing_support::noRefresh,
                                              nullptr, next),
                              "the folder put back to its end");
                checks.expect(plan.leftAlone.empty() && plan.gone.empty(),
                              "no file of the pass called changed, moved or gone");
                // The same snapshot serves both settings: copies made beside kept files must be
                // gone, and files that had moved must be back under their old names.
                checks.expectContents(mountPoint.contents(), {before},
                                      "every original whole under its name, no copy, no hidden "
                                      "copy");
                ::umount(at);
                return checks.failures();
            }),
            kNeeds);
    }
}

}  // namespace
