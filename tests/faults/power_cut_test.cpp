// SPDX-License-Identifier: GPL-3.0-or-later
// A power cut right after a pass returns: the file system is shut down at once without writing
// its log (xfs_io -x -c shutdown), then mounted again. Every file must be whole under its old
// name or its new one; where the old file was deleted, its copy must have survived. A pass on the
// file system while it is down meets EIO and shows the device message.
#include <fcntl.h>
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
#include "tests/support/numbered.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/system_program.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::Mode;
using testing_support::ChildChecks;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::kCannotSetUp;
using testing_support::patternBytes;
using testing_support::TempFolder;

constexpr int kFiles = 50;

struct FileSystem {
    const char* type;
    int megabytes;  // xfs wants 300 MiB at least; the image is sparse
};

// Makes `kFiles` files in root/work, durable before the pass begins.
Contents makeDurableFiles(const TempFolder& root, JpgRequest& inputs, Mode mode) {
    root.makeFolder("work");
    root.makeFolder("links");
    inputs.folder = root.pathOf("work");
    Contents files;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = testing_support::numbered("f", 100 + i);
        const size_t size = 4096 * static_cast<size_t>(1 + i % 16) + static_cast<size_t>(i);
        files[name] = patternBytes(size + static_cast<size_t>(i)).substr(static_cast<size_t>(i));
        root.write("work/" + name, files[name]);
        inputs.selectedNames.push_back(name);
    }
    faults::prepare(mode, inputs, root.pathOf("links"));
    const platform::UniqueFd fd(::open(root.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::syncfs(fd.get()) != 0) {
        throw std::runtime_error("syncfs");
    }
    return files;
}

int passThenPowerCut(const FileSystem& fs, Mode mode, const TempFolder& images,
                     const TempFolder& root) {
    const std::string image = images.pathOf(std::string(fs.type) + ".img");
    if (!faults::mountLoopImage(fs.type, image, fs.megabytes, root.path())) {
        return kCannotSetUp;
    }
    ChildChecks checks;
    const std::string name = std::string(fs.type) + ", " + faults::nameOf(mode);
    checks.setCase(name.c_str());
    JpgRequest inputs;
    const Contents before = makeDurableFiles(root, inputs, mode);
    platform::PosixFileOperations files;

    checks.expect(testing_support::runPass(inputs, files).finished(), "the pass to finish");
    if (!testing_support::runSystemProgram({"xfs_io", "-x", "-c", "shutdown", root.path()})) {
        ::umount(root.path().c_str());
        return kCannotSetUp;
    }
    // A file system that has gone away answers EIO, which is the device message's.
    JpgRequest again = inputs;
    again.selectedNames = {"1.jpg"};
    again.parts.textBefore = "x";  // a new name, so that the pass has to ask the file system
    again.keepOldFiles = true;
    testing_support::PassRun gone = testing_support::runPass(again, files);
    checks.expect(
        gone.shown == std::vector<testing_support::Shown>{testing_support::kDeviceUnavailable},
        "the device message from the shut down file system");
    checks.expect(::umount(root.path().c_str()) == 0, "the shut down file system to unmount");
    checks.expect(faults::remountLoopImage(image, root.path()), "the image to mount again");

    const Contents after = root.contents("work");
    const faults::Renames renames = faults::numberedRenames(inputs.selectedNames, 1, "", "jpg");
    for (const std::string& problem : faults::wholenessProblems(before, renames, after)) {
        checks.expect(false, problem.c_str());
    }
    if (mode == Mode::kMoveLinked) {
        // Each copy was on the disk before its old name went.
        for (const auto& [oldName, newName] : renames) {
            checks.expect(after.contains(newName), ("the copy " + newName + " to survive").c_str());
        }
        checks.expectContents(root.contents("links"), {before}, "the other links untouched");
    }
    ::umount(root.path().c_str());
    return checks.failures();
}

TEST(PowerCut, EveryFileIsWholeAfterAShutdownRightAfterThePass) {
    for (const FileSystem& fs : {FileSystem{"ext4", 32}, FileSystem{"xfs", 300}}) {
        for (const Mode mode : {Mode::kMoveLinked, Mode::kMove}) {
            SCOPED_TRACE(std::string(fs.type) + ", " + faults::nameOf(mode));
            TempFolder images;
            TempFolder root;
            testing_support::expectChildPassed(
                testing_support::inPrivateMountNamespace(
                    [&] { return passThenPowerCut(fs, mode, images, root); }),
                "needs root, a private mount namespace, loop devices, mkfs and xfs_io to shut a "
                "file system down");
        }
    }
}

}  // namespace
