// SPDX-License-Identifier: GPL-3.0-or-later
// The pass on every file system people number files on, each made for real in a child with its
// own mount namespace: the typical request, a taken name, and other programs at work in the
// folder at the worst moment, the middle of a copy (the copy's observer point, where the test
// acts as that program would).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/pass.h"
#include "engine/undo.h"
#include "platform/copy_observer.h"
#include "platform/posix_file_operations.h"
#include "tests/faults/act_during_copy.h"
#include "tests/faults/whole_files.h"
#include "tests/support/child_process.h"
#include "tests/support/file_systems.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::ActDuringCopy;
using faults::Moment;
using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::FileSystem;
using testing_support::JpgRequest;
using testing_support::MountedFileSystem;
using testing_support::patternBytes;
using testing_support::TempFolder;

constexpr char kNeeds[] =
    "needs root, a private mount namespace, loop devices, /dev/fuse and the file systems' "
    "programs that tools/setup.sh installs";

// One case's folder on the mounted file system: f0, f1, f2 in list order, to become 1.jpg,
// 2.jpg, 3.jpg.
struct Scene {
    const TempFolder& mountPoint;
    std::string sub;      ///< the folder, inside the mount point
    std::string backing;  ///< the same folder behind a FUSE mount's back, or empty
    /// Neither no-replace renames nor hard links (FAT and exFAT through some drivers): a copy can
    /// only be written into its new name, created exclusively.
    bool writesIntoTheNewName;
    ChildChecks& checks;
    JpgRequest inputs;
    Contents before;

    Scene(const TempFolder& at, const MountedFileSystem& mounted, int number, ChildChecks& c)
        : mountPoint(at),
          sub("case" + std::to_string(number)),
          writesIntoTheNewName(
              testing_support::safeNamingIn(at.path()).copiesWrittenIntoTheirNewName()),
          checks(c) {
        mountPoint.makeFolder(sub);
        if (!mounted.backing().empty()) {
            backing = mounted.backing() + "/" + sub;
        }
        inputs.folder = mountPoint.pathOf(sub);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "f" + std::to_string(i);
            before[name] = patternBytes(5000 + i).substr(i);
            testing_support::writeFile(pathOf(name), before[name]);
            inputs.selectedNames.push_back(name);
        }
    }

    std::string pathOf(const std::string& name) const { return inputs.folder + "/" + name; }
    Contents contents() const { return mountPoint.contents(sub); }
    void expectContents(std::initializer_list<Contents> wanted, const char* what) const {
        checks.expectContents(contents(), wanted, what);
    }

    // What the folder holds once the pass has done the first `done` files.
    Contents afterFirst(size_t done) const {
        return faults::contentsAfterFirst(before, inputs.selectedNames, done, inputs.keepOldFiles);
    }

    testing_support::PassRun run(platform::CopyObserver* observer = nullptr) {
        platform::PosixFileOperations files;
        files.setObserver(observer);
        return testing_support::runPass(inputs, files);
    }
};

using Case = void (*)(Scene&);

// The pass, then its undo, as Ctrl+Z takes it back; `between` acts on the folder in between.
void undone(Scene& scene, bool keep, const std::function<void(Scene&)>& between,
            const Contents& expected, const char* what) {
    scene.inputs.keepOldFiles = keep;
    platform::PosixFileOperations files;
    testing_support::MemoryRecordStore store;
    engine::PassJournal journal(store);
    testing_support::MessageLog log;
    engine::runPass(scene.inputs, files, log, testing_support::noRefresh, nullptr, &journal);
    scene.checks.expect(
        log.shown == std::vector<testing_support::Shown>{testing_support::kFinished},
        "the pass to finish");
    between(scene);
    bool undoneToTheEnd = false;
    try {
        undoneToTheEnd = engine::runUndo(engine::planInSession(files, *journal.lastPass()), files,
                                         log, testing_support::noRefresh, nullptr, journal);
    } catch (const engine::PlatformError&) {
    }
    scene.checks.expect(undoneToTheEnd, "the undo to run to its end");
    scene.checks.expect(scene.contents() == expected, what);
}

void undoneAsItWas(Scene& scene, bool keep) {
    const auto nothingBetween = [](Scene&) {};
    undone(scene, keep, nothingBetween, scene.before, "the folder as before the pass");
}

// A copy saved anew after the pass stays; the others go.
void undoneButAnEditedCopy(Scene& scene) {
    Contents expected = scene.before;
    expected["2.jpg"] = "retouched";
    undone(
        scene, true,
        [](Scene& s) { testing_support::saveNewVersion(s.pathOf("2.jpg"), "retouched"); }, expected,
        "the edited copy kept, the others gone");
}

void typical(Scene& scene, bool keep) {
    scene.inputs.keepOldFiles = keep;
    scene.checks.expect(scene.run().finished(), "the pass to finish");
    scene.expectContents({scene.afterFirst(3)}, "every file numbered");
}

// A name that is taken stops the pass; whatever it did, nothing is lost or replaced.
void takenName(Scene& scene) {
    scene.inputs.keepOldFiles = false;
    testing_support::writeFile(scene.pathOf("2.jpg"), "another file's");
    Contents before = scene.before;
    before["2.jpg"] = "another file's";
    const testing_support::PassRun run = scene.run();
    scene.checks.expect(run.failed(), "the general failure message");
    const Contents after = scene.contents();
    scene.checks.expect(after.at("2.jpg") == "another file's", "the taken name untouched");
    for (const std::string& problem : faults::wholenessProblems(
             before, faults::numberedRenames(scene.inputs.selectedNames, 1, "", "jpg"), after)) {
        scene.checks.expect(false, problem.c_str());
    }
}

// A name taken in another case: on a file system that ignores case (FAT, exFAT) it is the same
// name, which the pass finds taken in the folder it keeps open before it touches any file; on
// the others it is another name.
void takenInAnotherCase(Scene& scene) {
    scene.inputs.keepOldFiles = false;
    testing_support::writeFile(scene.pathOf("2.JPG"), "another file's");
    struct stat probe;
    const bool ignoresCase = ::stat(scene.pathOf("F0").c_str(), &probe) == 0;
    const testing_support::PassRun run = scene.run();
    // The pass finds every taken name before it touches a file.
    Contents expected = scene.afterFirst(ignoresCase ? 0 : 3);
    expected["2.JPG"] = "another file's";
    if (ignoresCase) {
        scene.checks.expect(run.failed(), "the general failure message");
    } else {
        scene.checks.expect(run.finished(), "the pass to finish");
    }
    scene.expectContents({expected}, "the file in the other case untouched");
}

// A card's photos, IMG_0001.JPG to IMG_0005.JPG, numbered from `start` with the extension in
// small letters. Where the file system folds case the new name is the photo's own in another
// case (from 0001), or the name the next photo gives up (from 0002, a chain); elsewhere it is a
// new name. Either way every photo ends under its new name, and with keep ticked the old names
// stay where they are other names.
void photosInAnotherCase(Scene& scene, const char* start, bool keep) {
    for (const std::string& name : scene.inputs.selectedNames) {
        ::unlink(scene.pathOf(name).c_str());
    }
    scene.inputs.selectedNames.clear();
    scene.before.clear();
    Contents expected;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "IMG_000" + std::to_string(i) + ".JPG";
        scene.before[name] = patternBytes(3000 + i).substr(i);
        testing_support::writeFile(scene.pathOf(name), scene.before[name]);
        scene.inputs.selectedNames.push_back(name);
        const int number = std::stoi(start) + i - 1;
        expected["IMG_000" + std::to_string(number) + ".jpg"] = scene.before[name];
    }
    scene.inputs.parts.textBefore = "IMG_";
    scene.inputs.startText = start;
    scene.inputs.keepOldFiles = keep;
    struct stat probe;
    const bool ignoresCase = ::stat(scene.pathOf("img_0001.jpg").c_str(), &probe) == 0;
    if (keep && !ignoresCase) {
        expected.insert(scene.before.begin(), scene.before.end());
    }

    scene.checks.expect(scene.run().finished(), "the pass to finish");
    scene.checks.expect(scene.contents() == expected, "every photo under its new name");
}

// A photo editor saves a new version of f1 (temporary, then rename over it) while f1 is copied,
// or once its copy is made and before it is deleted. The new version is never deleted in its
// place; the copy is of the old version, or not made at all.
void savedDuringCopy(Scene& scene, bool keep, bool readOnly, Moment moment) {
    scene.inputs.keepOldFiles = keep;
    if (readOnly) {
        // A read-only old file takes the copy, flush and delete on every file system.
        ::chmod(scene.pathOf("f1").c_str(), 0444);
    }
    const std::string newVersion = "the edited photo";
    ActDuringCopy editor(
        "f1", [&] { testing_support::saveNewVersion(scene.pathOf("f1"), newVersion); }, moment);

    const testing_support::PassRun run = scene.run(&editor);

    const Contents after = scene.contents();
    if (!editor.acted()) {
        // One rename moved the file itself, or a copy needs no delete: there was no moment for
        // the editor to meet.
        scene.checks.expect(run.finished(), "the pass to finish");
        scene.checks.expectContents(after, {scene.afterFirst(3)}, "every file numbered");
        return;
    }
    // The copy's last look at its source sees that the name no longer holds it (the old
    // version's change time moves as it loses its name), or, on a file system that does not
    // show that, the copy is of the old version; either way the new version stays.
    Contents notCopied = scene.afterFirst(1);
    notCopied["f1"] = newVersion;
    Contents copied = scene.afterFirst(keep ? 3 : 2);
    copied["f1"] = newVersion;
    copied["2.jpg"] = scene.before.at("f1");
    // A copy made ahead of its turn is checked again in its turn, after the save, and made
    // again then, of the new version.
    Contents copiedAnew = copied;
    copiedAnew["2.jpg"] = newVersion;
    scene.checks.expectContents(
        after, {notCopied, copied, copiedAnew},
        "the new version kept under the old name, the old one copied or kept");
    if (after == notCopied || !keep) {
        scene.checks.expect(run.failed(), "the general failure message");
    } else {
        scene.checks.expect(run.finished(), "the pass to finish");
    }
}

// A log being appended to while it is copied: its copy is not made, and the pass says so.
void grownDuringCopy(Scene& scene, bool keep) {
    scene.inputs.keepOldFiles = keep;
    ActDuringCopy logger("f1",
                         [&] { testing_support::writeFile(scene.pathOf("f1"), "more", true); });

    const testing_support::PassRun run = scene.run(&logger);

    if (!logger.acted()) {
        scene.checks.expect(!keep && run.finished(), "the pass to finish by renaming");
        scene.expectContents({scene.afterFirst(3)}, "every file moved");
        return;
    }
    // A copy made ahead of its turn is checked in its turn, after the growth, and made again
    // then: the pass goes on with the whole grown file. A copy made in its turn sees the growth
    // itself and fails.
    Contents grown = scene.before;
    grown["f1"] += "more";
    if (keep && run.finished()) {
        scene.expectContents(
            {faults::contentsAfterFirst(grown, scene.inputs.selectedNames, 3, true)},
            "every copy whole, the grown file's copy grown");
        return;
    }
    scene.checks.expect(run.failed(), "the general failure message");
    Contents expected = scene.afterFirst(1);
    expected["f1"] = grown.at("f1");
    scene.expectContents({expected}, "no short copy, the grown file whole");
}

// Another program takes the new name of f1 while f1 is copied: whichever comes first keeps the
// name, and nothing of the other program's is ever replaced.
void nameTakenDuringCopy(Scene& scene) {
    bool took = false;
    ActDuringCopy other("f1", [&] {
        const int fd =
            ::open(scene.pathOf("2.jpg").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            took = ::write(fd, "theirs", 6) == 6;
            ::close(fd);
        }
    });

    const testing_support::PassRun run = scene.run(&other);

    scene.checks.expect(other.acted(), "the copy to be met");
    // Where a name can be given only by a plain rename, which replaces, the check that the name
    // is free and that rename leave a moment for another program to slip in: there the copy
    // holds its new name from its start instead.
    scene.checks.expect(!(scene.writesIntoTheNewName && took),
                        "the new name to be the copy's own while it is written");
    Contents expected = scene.afterFirst(took ? 1 : 3);
    if (took) {
        scene.checks.expect(run.failed(), "the general failure message");
        expected["2.jpg"] = "theirs";
    } else {
        scene.checks.expect(run.finished(), "the pass to finish");
    }
    scene.expectContents({expected}, "the other program's file not replaced");
}

// A FUSE file system whose kernel cache still holds f1's old size (bindfs with an attribute
// timeout, sshfs) after another program on the server side appended to it.
void staleSize(Scene& scene, bool keep) {
    if (scene.backing.empty()) {
        return;
    }
    scene.inputs.keepOldFiles = keep;
    struct stat cached;
    ::stat(scene.pathOf("f1").c_str(), &cached);  // the mount now caches the size
    testing_support::writeFile(scene.backing + "/f1", "appended elsewhere", true);
    scene.before["f1"] += "appended elsewhere";

    scene.checks.expect(scene.run().finished(), "the pass to finish");
    scene.expectContents({scene.afterFirst(3)}, "every byte in the copies");
}

struct NamedCase {
    const char* name;
    Case run;
};

const NamedCase kCases[] = {
    {"typical, keep ticked", [](Scene& s) { typical(s, true); }},
    {"typical, keep not ticked", [](Scene& s) { typical(s, false); }},
    {"undone, keep ticked", [](Scene& s) { undoneAsItWas(s, true); }},
    {"undone, keep not ticked", [](Scene& s) { undoneAsItWas(s, false); }},
    {"undone, a copy edited since", undoneButAnEditedCopy},
    {"a taken name", takenName},
    {"a name taken in another case", takenInAnotherCase},
    {"photos given a small-letter extension",
     [](Scene& s) { photosInAnotherCase(s, "0001", false); }},
    {"photos numbered one up with a small-letter extension",
     [](Scene& s) { photosInAnotherCase(s, "0002", false); }},
    {"photos given a small-letter extension, keep ticked",
     [](Scene& s) { photosInAnotherCase(s, "0001", true); }},
    {"saved anew during its copy, keep ticked",
     [](Scene& s) { savedDuringCopy(s, true, false, Moment::kDuringTheCopy); }},
    {"saved anew during its copy, keep not ticked",
     [](Scene& s) { savedDuringCopy(s, false, false, Moment::kDuringTheCopy); }},
    {"saved anew during its copy, keep not ticked, read-only",
     [](Scene& s) { savedDuringCopy(s, false, true, Moment::kDuringTheCopy); }},
    {"saved anew before its delete, keep not ticked",
     [](Scene& s) { savedDuringCopy(s, false, false, Moment::kBetweenCopyAndDelete); }},
    {"saved anew before its delete, keep not ticked, read-only",
     [](Scene& s) { savedDuringCopy(s, false, true, Moment::kBetweenCopyAndDelete); }},
    {"grown during its copy, keep ticked", [](Scene& s) { grownDuringCopy(s, true); }},
    {"grown during its copy, keep not ticked", [](Scene& s) { grownDuringCopy(s, false); }},
    {"its new name taken during its copy", nameTakenDuringCopy},
    {"a stale cached size, keep ticked", [](Scene& s) { staleSize(s, true); }},
    {"a stale cached size, keep not ticked", [](Scene& s) { staleSize(s, false); }},
};

class OnFileSystem : public testing::TestWithParam<FileSystem> {};

TEST_P(OnFileSystem, NothingIsLostOrReplaced) {
    TempFolder scratch;
    TempFolder mountPoint;
    const auto eachCase = [&] {
        const auto mounted =
            testing_support::mountIfPossible(GetParam(), scratch.path(), mountPoint.path());
        if (!mounted) {
            return testing_support::kCannotSetUp;
        }
        ChildChecks checks;
        int number = 0;
        for (const NamedCase& c : kCases) {
            checks.setCase(c.name);
            Scene scene(mountPoint, *mounted, number++, checks);
            c.run(scene);
        }
        return checks.failures();
    };
    testing_support::expectChildPassed(testing_support::inPrivateMountNamespace(eachCase), kNeeds);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, OnFileSystem,
                         testing::ValuesIn(testing_support::kFileSystems),
                         [](const testing::TestParamInfo<FileSystem>& info) {
                             std::string name = testing_support::nameOf(info.param);
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The FUSE daemon dies in the middle of a copy (a phone pulled out, a crash): the device
// message, and nothing lost. The copy's hidden temporary cannot be removed through a mount that
// is gone; it stays in the folder behind it, a partial copy of a file that is whole.
TEST(FuseDaemon, KilledDuringACopyLosesNothing) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep ticked" : "keep not ticked");
        TempFolder scratch;
        TempFolder mountPoint;
        testing_support::expectChildPassed(
            testing_support::inPrivateMountNamespace([&] {
                const auto mounted = testing_support::mountIfPossible(
                    FileSystem::kBindfs, scratch.path(), mountPoint.path());
                if (!mounted) {
                    return testing_support::kCannotSetUp;
                }
                ChildChecks checks;
                Scene scene(mountPoint, *mounted, 0, checks);
                scene.inputs.keepOldFiles = keep;
                ActDuringCopy crash("f1", [&] { mounted->killDaemon(); });

                const testing_support::PassRun run = scene.run(&crash);

                checks.expect(crash.acted(), "the copy to be met");
                checks.expect(run.shown ==
                                      std::vector<testing_support::Shown>{
                                          testing_support::kDeviceUnavailable} &&
                                  run.refreshes == 1,
                              "the device message after the file list's refresh");
                Contents after = scratch.contents("backing/case0");
                size_t temporaries = 0;
                for (auto entry = after.begin(); entry != after.end();) {
                    const bool temporary = entry->first.starts_with(".~");
                    temporaries += temporary ? 1 : 0;
                    entry = temporary ? after.erase(entry) : std::next(entry);
                }
                checks.expect(temporaries <= 1, "at most the one copy's temporary left");
                checks.expectContents(after, {scene.afterFirst(1)},
                                      "the first file done, the rest whole");
                return checks.failures();
            }),
            kNeeds);
    }
}

}  // namespace
