// SPDX-License-Identifier: GPL-3.0-or-later
// File systems that fail for real: full, read-only, and holding a file that refuses deletion.
// Each case runs in a child with its own mount namespace, so its mounts go with it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/posix_file_operations.h"
#include "platform/unique_fd.h"
#include "tests/faults/loop_image.h"
#include "tests/faults/modes.h"
#include "tests/faults/whole_files.h"
#include "tests/support/child_process.h"
#include "tests/support/file_systems.h"
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::Mode;
using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::inPrivateMountNamespace;
using testing_support::JpgRequest;
using testing_support::kCannotSetUp;
using testing_support::patternBytes;
using testing_support::TempFolder;

// Gives the reason that goes to expectChildPassed beside a child's result. A child answers
// kCannotSetUp when its mount fails, before it has run a pass, and otherwise the number of failed
// checks, so the checks on a mounted folder have to be made inside the child, where the mount can
// be seen.
constexpr char kNeedsMount[] =
    "needs root and a private mount namespace (unshare -m) to mount a tmpfs or a bind mount";
constexpr char kNeedsLoop[] =
    "needs root, a private mount namespace, loop devices and mkfs.ext4 to make an ext4 image";

// A file system mounted at `root`: the pass's folder "work" holding `files` in list order, and
// "links" for the second hard links of Mode::kMoveLinked.
struct MountedFolder {
    // Held by reference, so the TempFolder has to outlive this object.
    const TempFolder& root;
    Mode mode;
    JpgRequest inputs;
    // Old names and their bytes as written, taken before the pass runs; the later checks compare
    // against this and not against a second reading of the disk.
    Contents before;

    // Writes the files at once, so where the test needs them on a mounted file system, the mount
    // has to come first; built earlier, they would lie hidden beneath it.
    MountedFolder(const TempFolder& at, Mode m,
                  const std::vector<std::pair<std::string, std::string>>& files)
        : root(at), mode(m) {
        root.makeFolder("work");
        root.makeFolder("links");
        inputs.folder = root.pathOf("work");
        for (const auto& [name, bytes] : files) {
            root.write("work/" + name, bytes);
            inputs.selectedNames.push_back(name);
            before[name] = bytes;
        }
        // Comes last because the hard links of kMoveLinked can only be made to files that exist
        // and are already listed in inputs.
        faults::prepare(mode, inputs, root.pathOf("links"));
    }

    // What the folder holds when the pass has done its first `done` files and touched no other.
    Contents afterFirst(size_t done) const {
        return faults::contentsAfterFirst(before, inputs.selectedNames, done, mode == Mode::kKeep);
    }

    // Checks the folder is whole and the pass stopped right after a file it finished.
    size_t checkStopped(ChildChecks& checks) const {
        // One reading serves both checks and the count, so they judge the same state of the
        // folder.
        const Contents after = root.contents("work");
        for (const std::string& problem : faults::wholenessProblems(
                 before, faults::numberedRenames(inputs.selectedNames, 1, "", "jpg"), after)) {
            checks.expect(false, problem.c_str());
        }
        // Counts new names from 1.jpg up to the first gap. With 1.jpg and 3.jpg present the count
        // is 1, and the comparison below then fails on 3.jpg, so a pass that skipped a file and
        // went on is caught.
        size_t done = 0;
        while (after.contains(std::to_string(done + 1) + ".jpg")) {
            ++done;
        }
        checks.expectContents(after, {afterFirst(done)},
                              "the files after the failing one untouched");
        return done;
    }
};

// Gives each file its own bytes at the same length, so that a mix-up of two files shows. File i
// asks for size + i bytes and drops the first i: with size 1000, f2 takes 1002 bytes and cuts 2.
// Numbering starts at 0, so f1 is the second file.
std::vector<std::pair<std::string, std::string>> filesOf(size_t count, size_t size) {
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < count; ++i) {
        files.emplace_back(testing_support::numbered("f", i), patternBytes(size + i).substr(i));
    }
    return files;
}

// Both copying modes run out of room, for different reasons. kKeep leaves the old files in place;
// kMoveLinked deletes them, but the second hard link still holds their blocks, so a delete frees
// nothing for the next copy.
TEST(MountedFaults, AFullFileSystemStopsThePassAtTheFileThatDoesNotFit) {
    for (const Mode mode : faults::kModes) {
        SCOPED_TRACE(faults::nameOf(mode));
        TempFolder root;
        testing_support::expectChildPassed(
            inPrivateMountNamespace([&] {
                // Five files of 300 KiB leave room for about one more.
                if (::mount("tmpfs", root.path().c_str(), "tmpfs", 0, "size=2m") != 0) {
                    return kCannotSetUp;
                }
                ChildChecks checks;
                checks.setCase(faults::nameOf(mode));
                // Built after the mount so that the files count against its 2 MiB: five of 300 KiB
                // take 1500 of 2048 KiB and leave under 548, enough for one copy of 300 but not
                // for two.
                const MountedFolder mounted(root, mode, filesOf(5, 300 * 1024));
                platform::PosixFileOperations files;

                const testing_support::PassRun run =
                    testing_support::runPass(mounted.inputs, files);

                const size_t done = mounted.checkStopped(checks);
                if (mode == Mode::kMove) {
                    // One rename needs no room.
                    checks.expect(run.finished() && done == 5, "every file moved");
                } else {
                    checks.expect(run.failed(), "the general failure message");
                    // The lower bound shows that the pass got going and met the full disk later;
                    // without it, a pass that failed at its first file would also be accepted.
                    checks.expect(done >= 1 && done < 5, "the pass to stop part way");
                }
                return checks.failures();
            }),
            kNeedsMount);
    }
}

TEST(MountedFaults, AReadOnlyFileSystemStopsThePassBeforeAnyChange) {
    for (const Mode mode : faults::kModes) {
        SCOPED_TRACE(faults::nameOf(mode));
        TempFolder root;
        // Made in the parent before the child mounts anything, since nothing could be written once
        // the folder is read-only. The bind mount shows these same files.
        const MountedFolder mounted(root, mode, filesOf(3, 1000));
        testing_support::expectChildPassed(
            inPrivateMountNamespace([&] {
                const char* path = root.path().c_str();
                // Two calls are needed: Linux ignores MS_RDONLY when a bind mount is first made,
                // so the folder is bound onto itself and that mount is then remounted read-only.
                // This works without a file system of its own.
                if (::mount(path, path, nullptr, MS_BIND, nullptr) != 0 ||
                    ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                        0) {
                    return kCannotSetUp;
                }
                ChildChecks checks;
                checks.setCase(faults::nameOf(mode));
                platform::PosixFileOperations files;

                checks.expect(testing_support::runPass(mounted.inputs, files).failed(),
                              "the general failure message");

                // A count of 0 makes checkStopped compare the folder with its old contents, so a
                // leftover partial copy fails here too.
                checks.expect(mounted.checkStopped(checks) == 0, "no file done");
                return checks.failures();
            }),
            kNeedsMount);
    }
}

// A FAT driver that takes no name but ASCII (fusefat before 0.3): a Japanese new name fails as a
// name the drive does not take, not as a drive that cannot be written, and leaves the folder as
// it was. A driver that takes the name numbers the files.
TEST(MountedFaults, ANameTheDriveDoesNotTakeIsSaidToBeSo) {
    TempFolder scratch;
    TempFolder mountPoint;
    testing_support::expectChildPassed(
        inPrivateMountNamespace([&] {
            const auto mounted = testing_support::mountIfPossible(
                testing_support::FileSystem::kFat, scratch.path(), mountPoint.path());
            if (!mounted) {
                return kCannotSetUp;
            }
            ChildChecks checks;
            // Both cases share one mount, so each works in a subfolder of its own and the second
            // does not meet the first one's files.
            for (const bool keep : {true, false}) {
                checks.setCase(keep ? "keep ticked" : "keep not ticked");
                const std::string work = keep ? "kept" : "moved";
                mountPoint.makeFolder(work);
                JpgRequest inputs;
                inputs.folder = mountPoint.pathOf(work);
                inputs.keepOldFiles = keep;
                inputs.parts.textBefore = "京都";
                for (const char* name : {"a.jpg", "b.jpg"}) {
                    testing_support::writeFile(mountPoint.pathOf(work + "/" + name), name);
                    inputs.selectedNames.push_back(name);
                }
                // Read before the probe is created, so a probe left behind would show up in the
                // last comparison.
                const testing_support::Contents before = mountPoint.contents(work);
                const std::string probe = mountPoint.pathOf(work + "/京都probe");
                // Asks the driver itself by creating a file with the same Japanese text in its
                // name; the answer picks which outcome is expected below. O_EXCL makes sure that
                // success means a newly made file.
                const int probed = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                const bool takesTheName = probed >= 0;
                if (takesTheName) {
                    ::close(probed);
                    ::unlink(probe.c_str());
                }
                // Keeps the error number, which the message log does not compare, and passes the
                // text on to showMessage so that shown can still be checked as in the other tests.
                struct Sink : testing_support::MessageLog {
                    int errorNumber = 0;
                    void showFailure(const std::string& text, const std::string& title,
                                     engine::MessageStyle style, int number,
                                     const engine::FailureCause&) override {
                        showMessage(text, title, style);
                        errorNumber = number;
                    }
                } sink;
                platform::PosixFileOperations files;
                engine::runPass(inputs, files, sink, [] {});
                if (takesTheName) {
                    checks.expect(
                        sink.shown ==
                            std::vector<testing_support::Shown>{testing_support::kFinished},
                        "the pass to finish on a drive that takes the name");
                    continue;
                }
                checks.expect(
                    sink.shown == std::vector<testing_support::Shown>{testing_support::kFailed},
                    "the general failure message");
                // The general message alone would not tell a refused name from a drive that cannot
                // be written; the number does. The number received is added to the report.
                checks.expect(sink.errorNumber == engine::kBadFileName, "a name not taken",
                              "error " + std::to_string(sink.errorNumber) + "\n");
                checks.expect(mountPoint.contents(work) == before, "the folder as it was");
            }
            return checks.failures();
        }),
        kNeedsMount);
}

// Reads the present flags first and adds the new one, because FS_IOC_SETFLAGS replaces the whole
// set. The comma expression updates flags before its address is passed. A failed open or read ends
// the chain before anything is set.
bool setAttribute(const std::string& path, int flag) {
    const platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    int flags = 0;
    return fd.valid() && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           ::ioctl(fd.get(), FS_IOC_SETFLAGS, (flags |= flag, &flags)) == 0;
}

// An immutable or append-only old file cannot be deleted, nor moved, yet it can be read: as for
// a read-only file, its copy is made and its delete fails.
TEST(MountedFaults, AnOldFileThatRefusesDeletionIsCopiedAndKept) {
    struct Attribute {
        const char* name;
        int flag;
    };
    for (const Attribute& attribute :
         {Attribute{"immutable", FS_IMMUTABLE_FL}, Attribute{"append-only", FS_APPEND_FL}}) {
        for (const Mode mode : faults::kModes) {
            const std::string name = std::string(attribute.name) + ", " + faults::nameOf(mode);
            SCOPED_TRACE(name);
            // The image lies in a folder apart from the mount point, so mounting does not cover
            // it, and each combination starts with a new file system.
            TempFolder images;
            TempFolder root;
            testing_support::expectChildPassed(
                inPrivateMountNamespace([&] {
                    if (!faults::mountLoopImage("ext4", images.pathOf("ext4.img"), 16,
                                                root.path())) {
                        return kCannotSetUp;
                    }
                    ChildChecks checks;
                    checks.setCase(name.c_str());
                    // Has to come before the attribute is set: Linux refuses a new hard link to an
                    // immutable or append-only file, which kMoveLinked needs.
                    const MountedFolder mounted(root, mode, filesOf(3, 5000));
                    // The second of three files is chosen so that one file comes before the
                    // refusal and one after it.
                    checks.expect(setAttribute(root.pathOf("work/f1"), attribute.flag),
                                  "the attribute to be set");
                    platform::PosixFileOperations files;

                    const testing_support::PassRun run =
                        testing_support::runPass(mounted.inputs, files);

                    // In the moving modes the refused file still counts as done, since its copy
                    // 2.jpg exists. afterFirst(2) leaves out both f0 and f1, so f1 is put back
                    // below; f2 stays under its old name.
                    Contents expected = mounted.afterFirst(mode == Mode::kKeep ? 3 : 2);
                    if (mode == Mode::kKeep) {
                        checks.expect(run.finished(), "the pass to finish");
                    } else {
                        checks.expect(run.failed(), "the general failure message");
                        expected["f1"] = mounted.before.at("f1");
                    }
                    checks.expectContents(
                        root.contents("work"), {expected},
                        "the refused file copied and kept, the next one untouched");
                    setAttribute(root.pathOf("work/f1"), 0);
                    ::umount(root.path().c_str());
                    return checks.failures();
                }),
                kNeedsLoop);
        }
    }
}

// Inside a cycle the immutable file's move falls back to a copy whose delete is refused: the
// copy goes again and the cycle is put back, so that every file is as it was, none is left under
// a temporary name and the pass says it failed.
TEST(MountedFaults, AnImmutableFileInACycleLeavesTheFolderAsItWas) {
    TempFolder images;
    TempFolder root;
    testing_support::expectChildPassed(
        inPrivateMountNamespace([&] {
            if (!faults::mountLoopImage("ext4", images.pathOf("ext4.img"), 16, root.path())) {
                return kCannotSetUp;
            }
            ChildChecks checks;
            // Listed in this order and numbered from 9, the files form one ring: 10.jpg becomes
            // 9.jpg, 11.jpg becomes 10.jpg and 9.jpg becomes 11.jpg. No file can take its new name
            // until another has given it up.
            const MountedFolder mounted(root, Mode::kMove,
                                        {{"10.jpg", "photo ten " + patternBytes(4000)},
                                         {"11.jpg", "photo eleven " + patternBytes(4000)},
                                         {"9.jpg", "photo nine " + patternBytes(4000)}});
            JpgRequest inputs = mounted.inputs;
            inputs.startText = "9";
            checks.expect(setAttribute(root.pathOf("work/11.jpg"), FS_IMMUTABLE_FL),
                          "the attribute to be set");
            platform::PosixFileOperations files;

            const testing_support::PassRun run = testing_support::runPass(inputs, files);

            checks.expect(run.failed(), "the general failure message");
            // Compares the whole folder, so a leftover temporary name or a surviving copy fails as
            // surely as a lost file. checkStopped would not do here, as it expects numbers from 1.
            checks.expect(root.contents("work") == mounted.before,
                          "every file under its old name alone, no temporary");
            setAttribute(root.pathOf("work/11.jpg"), 0);
            ::umount(root.path().c_str());
            return checks.failures();
        }),
        kNeedsLoop);
}

}  // namespace
