// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform_error.h"
#include "platform/posix_file_operations.h"
#include "tests/support/child_process.h"
#include "tests/support/error_number.h"
#include "tests/support/must_run.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PosixFileOperations;
using testing_support::asOrdinaryUser;
using testing_support::ChildChecks;
using testing_support::errorNumberOf;
using testing_support::expectChildPassed;
using testing_support::kOrdinaryUser;
using testing_support::TempFolder;

void giveToOrdinaryUser(const TempFolder& folder, const std::string& name) {
    ASSERT_EQ(::chown(name.empty() ? folder.path().c_str() : folder.pathOf(name).c_str(),
                      kOrdinaryUser, kOrdinaryUser),
              0);
}

// Most users run the program without root's privileges: the unnamed copy must still get its
// name, and what only root may keep must be given up safely.
TEST(AsAnOrdinaryUser, CopiesWithoutRootsPrivileges) {
    if (::geteuid() != 0) {
        ZURARIO_SKIP("needs root to become another user");
    }
    TempFolder folder;
    giveToOrdinaryUser(folder, "");
    folder.write("mine.jpg", "mine", 0640);
    giveToOrdinaryUser(folder, "mine.jpg");
    folder.write("roots.jpg", "root's", 04755);  // set-user-ID root: must not survive a copy
    folder.write("write-only.jpg", "secret", 0200);
    giveToOrdinaryUser(folder, "write-only.jpg");
    folder.write("roots-secret.jpg", "root's secret", 0600);  // root's own, in the user's folder

    expectChildPassed(asOrdinaryUser([&] {
        ChildChecks checks;
        PosixFileOperations operations;
        operations.copyFile(folder.path(), {.source = "mine.jpg", .target = "mine-copy.jpg"});
        checks.expect(folder.read("mine-copy.jpg") == "mine", "the copy to hold the bytes");
        checks.expect((folder.status("mine-copy.jpg").st_mode & 07777) == 0640,
                      "the copy to keep its permissions");

        operations.copyFile(folder.path(), {.source = "roots.jpg", .target = "roots-copy.jpg"});
        const struct stat copy = folder.status("roots-copy.jpg");
        checks.expect(copy.st_uid == kOrdinaryUser, "the copy to belong to its maker");
        checks.expect((copy.st_mode & 07777) == 0755, "the set-user-ID bit to be dropped");

        // A copy could not read these files, so neither may the one-step move take them: the
        // user's own without read permission, and another user's that only its owner may read.
        for (const char* unreadable : {"write-only.jpg", "roots-secret.jpg"}) {
            checks.setCase(unreadable);
            checks.expect(errorNumberOf([&] {
                              operations.copyThenDelete(
                                  folder.path(), {.source = unreadable, .target = "moved.jpg"});
                          }) == engine::kPermissionDenied,
                          "an unreadable file to be refused");
        }
        checks.expect(
            folder.entries() == std::set<std::string>{"mine.jpg", "mine-copy.jpg", "roots.jpg",
                                                      "roots-copy.jpg", "write-only.jpg",
                                                      "roots-secret.jpg"},
            "no other names in the folder");
        return checks.failures();
    }));
}

}  // namespace
