// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform_error.h"
#include "platform/posix_file_operations.h"
#include "tests/support/capability_sets.h"
#include "tests/support/error_number.h"
#include "tests/support/extended_attributes.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::FolderCapabilities;
using platform::PosixFileOperations;
using testing_support::errorNumberOf;
using testing_support::extendedAttributes;
using testing_support::kCapabilitySets;
using testing_support::patternBytes;
using testing_support::setPhotoManagerAttributes;
using testing_support::TempFolder;

// Checks that copyThenDelete leaves a folder as a copy followed by a delete would, whichever way
// it gets there. One test performs those two steps in one folder and the combined call in another,
// then compares the files they leave. The others cover the cases where merely renaming the source
// would give a different result: a read-only source, one with other hard links, and a target name
// already in use. makeSource gives files known permissions and times, and expectSameAttributes
// compares two statuses field by field. As in the copy tests, the rounds repeat for each entry of
// kCapabilitySets.
void makeSource(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    folder.write(name, bytes, 0640);
    // Where the file system keeps none, both ways have none to keep.
    setPhotoManagerAttributes(folder.pathOf(name));
    // The times are set last, because writing the bytes would move the modification time again.
    // The 222 nanoseconds are looked for at the end of the test of a whole pass.
    folder.setTimes(name, {1000000000, 111}, {1200000000, 222});
}

// What a user can see of a file besides its bytes. Taken before the bytes are read, since
// reading may move the access time.
void expectSameAttributes(const struct stat& a, const struct stat& b) {
    // The inode number and the change time are left out on purpose: separate files have different
    // inodes, and a program cannot set the change time to a value of its choice.
    EXPECT_EQ(a.st_mode, b.st_mode);
    EXPECT_EQ(a.st_uid, b.st_uid);
    EXPECT_EQ(a.st_gid, b.st_gid);
    EXPECT_EQ(a.st_size, b.st_size);
    EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
    EXPECT_EQ(a.st_mtim.tv_nsec, b.st_mtim.tv_nsec);
    EXPECT_EQ(a.st_atim.tv_sec, b.st_atim.tv_sec);
    EXPECT_EQ(a.st_atim.tv_nsec, b.st_atim.tv_nsec);
}

TEST(CopyThenDelete, LeavesWhatACopyAndADeleteLeave) {
    // 70000 bytes are 4464 more than 64 KiB, so the data does not fit into a single block of that
    // size.
    const std::string bytes = patternBytes(70000);
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        // This folder supplies the expected result by really doing the two steps, with the same
        // capability set. The combined call is thus held to what the separate calls do, not to
        // values written down here.
        TempFolder expected;
        makeSource(expected, "a.jpg", bytes);
        PosixFileOperations(set.allowed)
            .copyFile(expected.path(), {.source = "a.jpg", .target = "pic001.jpg"});
        PosixFileOperations(set.allowed).deleteFile(expected.path(), "a.jpg");
        TempFolder actual;
        makeSource(actual, "a.jpg", bytes);

        PosixFileOperations(set.allowed)
            .copyThenDelete(actual.path(), {.source = "a.jpg", .target = "pic001.jpg"});

        EXPECT_EQ(actual.entries(), std::set<std::string>{"pic001.jpg"});
        expectSameAttributes(actual.status("pic001.jpg"), expected.status("pic001.jpg"));
        EXPECT_EQ(extendedAttributes(actual.pathOf("pic001.jpg")),
                  extendedAttributes(expected.pathOf("pic001.jpg")));
        // A second hard link to the file, even under a name outside this folder, would raise the
        // count above 1.
        EXPECT_EQ(actual.status("pic001.jpg").st_nlink, 1u);
        EXPECT_EQ(actual.read("pic001.jpg"), bytes);
    }
}

TEST(CopyThenDelete, MovesALinkAsALink) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        TempFolder folder;
        folder.write("a.jpg", "data");
        folder.makeLink("link.jpg", "a.jpg");

        PosixFileOperations(set.allowed)
            .copyThenDelete(folder.path(), {.source = "link.jpg", .target = "b.jpg"});

        // The file that the link leads to has to stay. Following the link when deleting would
        // remove a.jpg and leave b.jpg pointing at nothing.
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.jpg", "b.jpg"}));
        EXPECT_EQ(folder.readLink("b.jpg"), "a.jpg");
    }
}

// The platform copies a read-only file and then refuses to delete it; so must this.
TEST(CopyThenDelete, CopiesAReadOnlySourceThenRefusesToDeleteIt) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        TempFolder folder;
        folder.write("a.jpg", "data", 0444);
        folder.setTimes("a.jpg", {1000000000, 1}, {1200000000, 2});
        // Taken before the call, since copying reads the source and may move its access time,
        // which is compared below.
        const struct stat source = folder.status("a.jpg");

        // On Linux the right to remove a name depends on the folder's permissions and not on the
        // file's, so the system itself would let a 0444 file go. The refusal has to be made by the
        // operation.
        EXPECT_EQ(errorNumberOf([&] {
                      PosixFileOperations(set.allowed)
                          .copyThenDelete(folder.path(), {.source = "a.jpg", .target = "b.jpg"});
                  }),
                  engine::kPathFileAccessError);

        // The error does not mean that nothing happened: both names exist afterwards, and the
        // caller has to reckon with a finished copy.
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.jpg", "b.jpg"}));
        expectSameAttributes(folder.status("b.jpg"), source);
        // The copy must be a separate file; a second hard link to the source would show equal
        // attributes and bytes too.
        EXPECT_NE(folder.status("b.jpg").st_ino, source.st_ino);
        EXPECT_EQ(folder.read("a.jpg"), "data");
        EXPECT_EQ(folder.read("b.jpg"), "data");
    }
}

// A copy is independent of the old file's other hard links, which keep their data.
TEST(CopyThenDelete, MakesAnIndependentCopyOfAHardLinkedSource) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        TempFolder folder;
        folder.write("a.jpg", "data");
        // The file now has two names and a link count of 2. Renaming a.jpg would give b.jpg the
        // same inode as other.jpg, and a later write through one name would change the other.
        ASSERT_EQ(::link(folder.pathOf("a.jpg").c_str(), folder.pathOf("other.jpg").c_str()), 0);

        PosixFileOperations(set.allowed)
            .copyThenDelete(folder.path(), {.source = "a.jpg", .target = "b.jpg"});

        EXPECT_EQ(folder.entries(), (std::set<std::string>{"b.jpg", "other.jpg"}));
        EXPECT_NE(folder.status("b.jpg").st_ino, folder.status("other.jpg").st_ino);
        // The count falls from 2 to 1 because a.jpg is gone, and b.jpg starts with a count of its
        // own.
        EXPECT_EQ(folder.status("other.jpg").st_nlink, 1u);
        EXPECT_EQ(folder.status("b.jpg").st_nlink, 1u);
        EXPECT_EQ(folder.read("b.jpg"), "data");
        EXPECT_EQ(folder.read("other.jpg"), "data");
    }
}

TEST(CopyThenDelete, FailsLeavingEverythingAsItWas) {
    struct Case {
        const char* what;
        const char* source;
        const char* target;
        int number;
    };
    // The case where the target is the source needs its own refusal: a plain rename of a name to
    // itself succeeds without doing anything, and deleting after such a copy would lose the only
    // file. The broken link must count as taken although nothing can be opened through it.
    const Case cases[] = {
        {"the target is a file", "a.jpg", "b.jpg", engine::kFileAlreadyExists},
        {"the target is a broken link", "a.jpg", "broken", engine::kFileAlreadyExists},
        {"the target is the source", "a.jpg", "a.jpg", engine::kFileAlreadyExists},
        {"the source is missing", "missing.jpg", "c.jpg", engine::kFileNotFound},
        {"the source is a folder", "folder", "c.jpg", engine::kPathFileAccessError},
    };
    for (const auto& set : kCapabilitySets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(set.name) + ", " + c.what);
            TempFolder folder;
            folder.write("a.jpg", "new");
            folder.write("b.jpg", "old");
            folder.makeLink("broken", "gone");
            folder.makeFolder("folder");
            const std::set<std::string> before = folder.entries();

            EXPECT_EQ(errorNumberOf([&] {
                          PosixFileOperations(set.allowed)
                              .copyThenDelete(folder.path(),
                                              {.source = c.source, .target = c.target});
                      }),
                      c.number);

            EXPECT_EQ(folder.entries(), before);
            // The names alone would not reveal a b.jpg overwritten with the source's bytes, so the
            // contents are compared as well.
            EXPECT_EQ(folder.read("a.jpg"), "new");
            EXPECT_EQ(folder.read("b.jpg"), "old");
        }
    }
}

// The pass gives one object every file of a folder; what it learns about the file system from
// one file must not change what the next ones get.
TEST(CopyThenDelete, OneObjectServesAWholePass) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        // Created outside the loops below, so whatever the object remembers from one file is still
        // there for the next. The other tests mostly use a new object for each call.
        PosixFileOperations operations(set.allowed);
        TempFolder folder;
        folder.write("read-only", "kept", 0444);
        for (int i = 0; i < 3; ++i) {
            makeSource(folder, testing_support::numbered("old", i),
                       testing_support::numbered("data", i));
        }
        for (int i = 0; i < 3; ++i) {
            operations.copyThenDelete(folder.path(),
                                      {.source = testing_support::numbered("old", i),
                                       .target = testing_support::numbered("new", i)});
        }
        // The read-only file comes after three successful moves, so that an object which has
        // settled on a quick way must still notice that this file may be copied but not deleted.
        EXPECT_EQ(errorNumberOf([&] {
                      operations.copyThenDelete(folder.path(),
                                                {.source = "read-only", .target = "new-read-only"});
                  }),
                  engine::kPathFileAccessError);
        // One more call after the refusal shows that an error leaves the object usable. Its source
        // is the result of an earlier move, so "again" must hold "data0".
        operations.copyFile(folder.path(), {.source = "new0", .target = "again"});

        EXPECT_EQ(folder.entries(), (std::set<std::string>{"again", "new-read-only", "new0", "new1",
                                                           "new2", "read-only"}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(folder.read(testing_support::numbered("new", i)),
                      testing_support::numbered("data", i));
            // 222 is the value set by makeSource, so every file of the pass must keep its
            // modification time, not just the first.
            EXPECT_EQ(folder.status(testing_support::numbered("new", i)).st_mtim.tv_nsec, 222);
        }
        EXPECT_EQ(folder.read("again"), "data0");
    }
}

}  // namespace
