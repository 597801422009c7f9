// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform_error.h"
#include "platform/posix_file_operations.h"
#include "tests/support/capability_sets.h"
#include "tests/support/child_process.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PosixFileOperations;
using testing_support::ChildChecks;
using testing_support::errorNumberOf;
using testing_support::expectChildPassed;
using testing_support::inPrivateMountNamespace;
using testing_support::kCapabilitySets;
using testing_support::patternBytes;
using testing_support::TempFolder;

// The small tmpfs is mounted over the folder inside the child, so the files written there never
// reach the parent's folder.
TEST(RealFaults, AFullDiskFailsTheCopyAndLeavesNoTemporary) {
    TempFolder folder;
    expectChildPassed(inPrivateMountNamespace([&] {
        ChildChecks checks;
        if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=1m") != 0) {
            return testing_support::kCannotSetUp;
        }
        // The source takes 716800 of the 1048576 bytes, which leaves at most 331776: the source
        // fits, a second copy of it cannot.
        const std::string bytes = patternBytes(700 * 1024);
        folder.write("big.jpg", bytes);
        // Repeats the copy with each set of capabilities, so that every way of copying they select
        // has to clean up after itself.
        for (const auto& set : kCapabilitySets) {
            checks.setCase(set.name);
            PosixFileOperations operations(set.allowed);
            checks.expect(errorNumberOf([&] {
                              operations.copyFile(folder.path(),
                                                  {.source = "big.jpg", .target = "copy.jpg"});
                          }) == engine::kDiskFull,
                          "copyFile to fail with disk full");
            // This also guards the next round, which needs the same free space to start from; a
            // leftover would take some of it.
            checks.expect(folder.entries() == std::set<std::string>{"big.jpg"},
                          "nothing but the source after the failed copy");
        }
        checks.setCase("copyThenDelete");
        platform::FolderCapabilities literal;
        // Without this rename, copyThenDelete has to make a real copy first, which the full disk
        // prevents. The delete must then not happen, or the only copy of the data would be lost.
        literal.noReplaceRename = false;
        checks.expect(errorNumberOf([&] {
                          PosixFileOperations(literal).copyThenDelete(
                              folder.path(), {.source = "big.jpg", .target = "copy.jpg"});
                      }) == engine::kDiskFull,
                      "the literal copyThenDelete to fail with disk full");
        checks.expect(folder.entries() == std::set<std::string>{"big.jpg"},
                      "the source kept after the failed copy");
        // One rename needs no free space.
        PosixFileOperations().copyThenDelete(folder.path(),
                                             {.source = "big.jpg", .target = "moved.jpg"});
        // The same move with default capabilities succeeds where the copying one failed, because
        // no second set of bytes is written.
        checks.expect(folder.entries() == std::set<std::string>{"moved.jpg"},
                      "copyThenDelete by rename to work on a full disk");
        checks.expect(folder.read("moved.jpg") == bytes, "the moved file to keep its bytes");
        return checks.failures();
    }));
}

TEST(RealFaults, AReadOnlyFileSystemRefusesEveryChange) {
    TempFolder folder;
    // Written before the mount, since nothing can be created in the folder once it is read-only.
    folder.write("a.jpg", "data");
    expectChildPassed(inPrivateMountNamespace([&] {
        ChildChecks checks;
        const char* path = folder.path().c_str();
        // Two steps, because Linux ignores the read-only flag when a bind mount is first made. The
        // remount with MS_BIND then changes this mount alone, not the file system beneath it.
        if (::mount(path, path, nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            return testing_support::kCannotSetUp;
        }
        PosixFileOperations operations;
        checks.expect(errorNumberOf([&] {
                          operations.copyFile(path, {.source = "a.jpg", .target = "b.jpg"});
                      }) == engine::kPermissionDenied,
                      "copyFile to be refused");
        // A rename needs no space but still changes the folder, so the one-step move must be
        // refused like the copy.
        checks.expect(errorNumberOf([&] {
                          operations.copyThenDelete(path, {.source = "a.jpg", .target = "b.jpg"});
                      }) == engine::kPermissionDenied,
                      "copyThenDelete to be refused");
        checks.expect(errorNumberOf([&] { operations.deleteFile(path, "a.jpg"); }) ==
                          engine::kPermissionDenied,
                      "deleteFile to be refused");
        // Checks that none of the three refused calls left a new name or took away the source.
        checks.expect(folder.entries() == std::set<std::string>{"a.jpg"}, "nothing changed");
        return checks.failures();
    }));
}

}  // namespace
