// SPDX-License-Identifier: GPL-3.0-or-later
// A link into a FUSE mount whose daemon died: following it fails with ENOTCONN, yet it is one
// entry that is not a file, not a folder that cannot be read.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "platform/folder_listing_posix.h"
#include "tests/support/child_process.h"
#include "tests/support/file_systems.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::ChildChecks;
using testing_support::FileSystem;
using testing_support::inPrivateMountNamespace;
using testing_support::MountedFileSystem;
using testing_support::TempFolder;

TEST(FolderListing, ALinkIntoADeadMountIsLeftOutAndTheRestListed) {
    TempFolder folder;
    TempFolder scratch;
    TempFolder mountPoint;
    testing_support::expectChildPassed(
        inPrivateMountNamespace([&] {
            ChildChecks checks;
            std::unique_ptr<MountedFileSystem> mounted;
            try {
                mounted = std::make_unique<MountedFileSystem>(FileSystem::kBindfs, scratch.path(),
                                                              mountPoint.path());
            } catch (const std::runtime_error& error) {
                std::fprintf(stderr, "cannot set up: %s\n", error.what());
                return testing_support::kCannotSetUp;
            }
            // Written behind the mount's back, so that the kernel holds nothing of it that would
            // answer for the daemon.
            testing_support::writeFile(mounted->backing() + "/phone.jpg", "on the phone");
            folder.write("a.jpg", "a");
            folder.write("b.jpg", "b");
            folder.makeLink("phone.jpg", mountPoint.pathOf("phone.jpg"));

            mounted->killDaemon();

            platform::PosixFolderListing listing;
            std::set<std::string> names;
            for (const platform::ListingEntry& entry : listing.files(folder.path())) {
                names.insert(entry.name);
            }
            checks.expect(names == std::set<std::string>{"a.jpg", "b.jpg"},
                          "the two files listed, the dead link left out");
            checks.expect(listing.subFolders(folder.path()).empty(), "no folder");
            return checks.failures();
        }),
        "needs root, a private mount namespace, /dev/fuse and bindfs");
}

}  // namespace
