// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform_error.h"
#include "platform/posix_file_operations.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PosixFileOperations;
using testing_support::errorNumberOf;
using testing_support::TempFolder;

// Checks that deleteFile removes exactly one name from a folder, refuses what is read-only or not
// a file, and leaves everything else in place. A link is judged and removed as an entry of its
// own, so neither the file it leads to nor that file's permissions matter.
TEST(DeleteFile, RemovesTheNameOnly) {
    TempFolder folder;
    folder.write("a.jpg", "data");
    folder.write("b.jpg", "data");
    folder.makeLink("link.jpg", "b.jpg");

    PosixFileOperations operations;
    operations.deleteFile(folder.path(), "a.jpg");
    operations.deleteFile(folder.path(), "link.jpg");

    EXPECT_EQ(folder.entries(), std::set<std::string>{"b.jpg"});
}

TEST(DeleteFile, RefusesAReadOnlyFileAndKeepsIt) {
    // In 0464 the group may write but the owner may not. A test for any write bit would find 0464
    // & 0222 = 0020 and allow the deletion; the owner's bit, 0464 & 0200 = 0, is what has to
    // decide.
    for (const mode_t mode : {mode_t{0444}, mode_t{0555}, mode_t{0464}}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        folder.write("a.jpg", "data", mode);

        EXPECT_EQ(errorNumberOf([&] { PosixFileOperations().deleteFile(folder.path(), "a.jpg"); }),
                  engine::kPathFileAccessError);

        EXPECT_EQ(folder.read("a.jpg"), "data");
        // The mask removes the file type from st_mode. The mode must be unchanged, so the file may
        // not be made writable on the way to a refusal.
        EXPECT_EQ(folder.status("a.jpg").st_mode & 07777, mode);
    }
}

// A link to a write-protected file is not itself write-protected: deleting it loses nothing.
TEST(DeleteFile, DeletesALinkToAReadOnlyFile) {
    TempFolder folder;
    folder.write("a.jpg", "data", 0444);
    folder.makeLink("link.jpg", "a.jpg");

    PosixFileOperations().deleteFile(folder.path(), "link.jpg");

    EXPECT_EQ(folder.entries(), std::set<std::string>{"a.jpg"});
}

TEST(DeleteFile, FailsOnWhatIsNotAFile) {
    struct Case {
        const char* what;
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"missing", "missing.jpg", engine::kFileNotFound},
        {"a folder", "folder", engine::kPathFileAccessError},
        {"a name with a slash", "folder/a.jpg", engine::kBadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.makeFolder("folder");
        // The file really exists, so "folder/a.jpg" can only be refused for its slash, and the
        // folder is not empty in any case.
        folder.write("folder/a.jpg", "data");

        EXPECT_EQ(errorNumberOf([&] { PosixFileOperations().deleteFile(folder.path(), c.name); }),
                  c.number);

        EXPECT_EQ(folder.entries("folder"), std::set<std::string>{"a.jpg"});
    }
}

}  // namespace
