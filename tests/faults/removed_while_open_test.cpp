// SPDX-License-Identifier: GPL-3.0-or-later
// A high-level FUSE file system (fusefat, bindfs, sshfs) shows a file that is removed while
// still open under a name of its own, `.fuse_hidden…`, until its last descriptor is released;
// should the daemon die or the card be pulled out in between, that name stays on the card,
// holding a partial copy. The pass closes every file before it removes it. A daemon run on one
// thread handles the release of a closed file before a later unlink of its name, and its log
// names every file it hides, so that a single removal of an open file shows for certain.
#include <string>

#include <gtest/gtest.h>

#include "platform/posix_file_operations.h"
#include "tests/faults/act_during_copy.h"
#include "tests/faults/whole_files.h"
#include "tests/support/child_process.h"
#include "tests/support/file_systems.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Contents;
using testing_support::FileSystem;
using testing_support::MountedFileSystem;
using testing_support::TempFolder;

struct Case {
    const char* name;
    bool keep;
    bool grows;  ///< f1 grows during its copy, which is then given up
};

const Case kCases[] = {
    // A copy given up: on FAT the new name itself, which the copy is written into for want of
    // no-replace renames and hard links; elsewhere a hidden temporary.
    {"a grown file's copy given up, keep ticked", true, true},
    {"a grown file's copy given up, keep not ticked", false, true},
    // Each old file is deleted once its copy is made, the copy having read it just before; on
    // bindfs each copy is a hidden temporary, linked to its new name and then unlinked.
    {"old files deleted after their copies", false, false},
};

void expectNothingRemovedWhileOpen(FileSystem kind, const Case& c) {
    TempFolder scratch;
    TempFolder mountPoint;
    testing_support::expectChildPassed(
        testing_support::inPrivateMountNamespace([&] {
            const auto mounted = testing_support::mountIfPossible(
                kind, scratch.path(), mountPoint.path(),
                testing_support::FuseDaemon::kSingleThreadedLogged);
            if (!mounted) {
                return testing_support::kCannotSetUp;
            }
            testing_support::ChildChecks checks;
            const std::string label = std::string(testing_support::nameOf(kind)) + ", " + c.name;
            checks.setCase(label.c_str());
            testing_support::JpgRequest inputs;
            inputs.folder = mountPoint.path();
            inputs.keepOldFiles = c.keep;
            Contents before;
            for (const char* name : {"f0", "f1", "f2"}) {
                before[name] = testing_support::patternBytes(3000) + name;
                testing_support::writeFile(mountPoint.pathOf(name), before[name]);
                inputs.selectedNames.push_back(name);
            }
            faults::ActDuringCopy logger("f1", [&] {
                if (c.grows) {
                    testing_support::writeFile(mountPoint.pathOf("f1"), "more", true);
                }
            });
            platform::PosixFileOperations files;
            files.setObserver(&logger);

            const testing_support::PassRun run = testing_support::runPass(inputs, files);

            std::string hidden;
            for (const std::string& path : mounted->filesHiddenWhileOpen()) {
                hidden += "  removed while open: " + path + "\n";
            }
            checks.expect(hidden.empty(), "no file removed while it was open", hidden);
            Contents expected =
                faults::contentsAfterFirst(before, inputs.selectedNames, c.grows ? 1 : 3, c.keep);
            if (c.grows) {
                checks.expect(logger.acted() && run.failed(), "the general failure message");
                expected["f1"] += "more";
            } else {
                checks.expect(run.finished(), "the pass to finish");
            }
            checks.expectContents(mountPoint.contents(), {expected},
                                  "the given up copy gone, every file whole");
            return checks.failures();
        }),
        "needs root, a private mount namespace, /dev/fuse, fusefat and bindfs");
}

TEST(RemovedWhileOpen, ThePassClosesEveryFileItRemoves) {
    for (const FileSystem kind : {FileSystem::kFat, FileSystem::kBindfs}) {
        for (const Case& c : kCases) {
            expectNothingRemovedWhileOpen(kind, c);
        }
    }
}

}  // namespace
