// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <set>
#include <string>

#include "engine/platform_error.h"
#include "platform/posix_file_operations.h"
#include "tests/support/capability_sets.h"
#include "tests/support/error_number.h"
#include "tests/support/extended_attributes.h"
#include "tests/support/must_run.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PosixFileOperations;
using testing_support::accessControlList;
using testing_support::errorNumberOf;
using testing_support::extendedAttributes;
using testing_support::kCapabilitySets;
using testing_support::patternBytes;
using testing_support::setExtendedAttribute;
using testing_support::setPhotoManagerAttributes;
using testing_support::TempFolder;

// Runs copies on real files in temporary folders and compares names, bytes, permissions, times,
// attributes and links with what the source had. Many tests repeat for each entry of
// kCapabilitySets and hand its allowed value to PosixFileOperations, so the same result is
// demanded whichever set is in force. A round fills a new TempFolder, records the state it will
// compare with, makes its calls and then looks at the folder again. Refusals pass through
// errorNumberOf, which gives the number to compare with an engine constant, and a look at the
// folder's entries usually follows to show that nothing was left behind.
TEST(CopyFile, KeepsEveryByteWhicheverWayItCopies) {
    for (const auto& set : kCapabilitySets) {
        // The last size is 1048576 + 1 = 1048577 bytes, so a copy working in even-sized blocks is
        // left with an odd byte at the end that it must not drop. Size 0 must still create the
        // target.
        for (const size_t size : {size_t{0}, size_t{1}, size_t{(1u << 20) + 1}}) {
            SCOPED_TRACE(std::string(set.name) + ", size " + std::to_string(size));
            TempFolder folder;
            const std::string bytes = patternBytes(size);
            folder.write("a.jpg", bytes);
            PosixFileOperations operations(set.allowed);

            operations.copyFile(folder.path(), {.source = "a.jpg", .target = "pic001.jpg"});

            EXPECT_EQ(folder.read("pic001.jpg"), bytes);
            EXPECT_EQ(folder.read("a.jpg"), bytes);
            // The whole set is compared, so a temporary name left in the folder fails here as well
            // as a missing target.
            EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.jpg", "pic001.jpg"}));
            // A hard link would pass the checks on bytes and names; only a different inode number
            // shows that the copy is a file of its own.
            EXPECT_NE(folder.status("pic001.jpg").st_ino, folder.status("a.jpg").st_ino);
        }
    }
}

TEST(CopyFile, KeepsPermissionsOwnerAndTimes) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        TempFolder folder;
        // The three digits differ, so permissions mixed up between owner, group and others, or
        // replaced by a common default such as 0644, would show.
        folder.write("a.jpg", "data", 0751);
        const bool root = ::geteuid() == 0;
        // Giving a file to another owner needs root, so ownership is set and checked only then.
        // The two numbers differ, which reveals a user and group that were swapped.
        if (root) {
            ASSERT_EQ(::chown(folder.pathOf("a.jpg").c_str(), 1234, 5678), 0);
        }
        // Both times have their own seconds and nanoseconds, so swapped times are noticed, and so
        // is lost precision: cut to microseconds, 123456789 would come back as 123456000.
        folder.setTimes("a.jpg", {1000000000, 123456789}, {1200000000, 987654321});
        const struct stat source = folder.status("a.jpg");

        PosixFileOperations(set.allowed)
            .copyFile(folder.path(), {.source = "a.jpg", .target = "b.jpg"});

        // Taken without reading the copy first, since a read may move the access time that is
        // checked below.
        const struct stat copy = folder.status("b.jpg");
        EXPECT_EQ(copy.st_mode, source.st_mode);
        EXPECT_EQ(copy.st_atim.tv_sec, 1000000000);
        EXPECT_EQ(copy.st_atim.tv_nsec, 123456789);
        EXPECT_EQ(copy.st_mtim.tv_sec, 1200000000);
        EXPECT_EQ(copy.st_mtim.tv_nsec, 987654321);
        if (root) {
            EXPECT_EQ(copy.st_uid, 1234u);
            EXPECT_EQ(copy.st_gid, 5678u);
        }
    }
}

TEST(CopyFile, KeepsExtendedAttributesAndTheAccessControlList) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        TempFolder folder;
        folder.write("a.jpg", "data", 0640);
        if (!setPhotoManagerAttributes(folder.pathOf("a.jpg"))) {
            ZURARIO_SKIP("this file system keeps no extended attributes: " << strerror(errno));
        }
        // Read and write for the owner, read for the user 1234 and the group, nothing for others.
        const bool withAcl = setExtendedAttribute(folder.pathOf("a.jpg"), "system.posix_acl_access",
                                                  accessControlList(6, 4, 0, 1234, 4, 4));
        // The expected attributes are read back from the source rather than listed by hand, so
        // whatever else the system keeps on the file must match too.
        const auto source = extendedAttributes(folder.pathOf("a.jpg"));
        // These two checks keep the comparison below from passing emptily: if the attributes could
        // not be read at all, source and copy would both look bare and therefore equal. The list
        // is expected only where setting it succeeded.
        ASSERT_EQ(source.count("user.xdg.tags"), 1u);
        ASSERT_EQ(source.count("system.posix_acl_access"), withAcl ? 1u : 0u);

        PosixFileOperations(set.allowed)
            .copyFile(folder.path(), {.source = "a.jpg", .target = "b.jpg"});

        EXPECT_EQ(extendedAttributes(folder.pathOf("b.jpg")), source);
        // With an access control list the group digit of the mode shows the list's mask, so mode
        // and list have to agree on the copy as well.
        EXPECT_EQ(folder.status("b.jpg").st_mode, folder.status("a.jpg").st_mode);
    }
}

// A new file in a folder with a default access control list is given that list; a copy must
// carry exactly the original's permissions instead, or it could be read by whom the original
// could not.
TEST(CopyFile, TakesNothingFromTheFoldersDefaultAccessControlList) {
    for (const auto& set : kCapabilitySets) {
        SCOPED_TRACE(set.name);
        TempFolder folder;
        // Both sources are made before the folder gets its default list. Made afterwards they
        // would inherit it themselves, and a copy that inherited it too would look right. One
        // source has mode bits only and the other a list of its own, so the copy must end with no
        // list in one case and with the source's list in the other.
        folder.write("plain.jpg", "data", 0640);
        folder.write("listed.jpg", "data", 0640);
        const std::string ownList = accessControlList(6, 4, 0, 1234, 4, 4);
        ASSERT_TRUE(
            setExtendedAttribute(folder.pathOf("listed.jpg"), "system.posix_acl_access", ownList));
        // Everything for the user 4321 on every new file of the folder.
        if (!setExtendedAttribute(folder.path(), "system.posix_acl_default",
                                  accessControlList(7, 5, 0, 4321, 7, 7))) {
            ZURARIO_SKIP("this file system keeps no access control lists: " << strerror(errno));
        }
        PosixFileOperations operations(set.allowed);

        operations.copyFile(folder.path(), {.source = "plain.jpg", .target = "plain-copy.jpg"});
        operations.copyFile(folder.path(), {.source = "listed.jpg", .target = "listed-copy.jpg"});

        // Even a list that granted no more than the mode bits would fail here, because the source
        // has none.
        EXPECT_EQ(
            extendedAttributes(folder.pathOf("plain-copy.jpg")).count("system.posix_acl_access"),
            0u);
        EXPECT_EQ(folder.status("plain-copy.jpg").st_mode, folder.status("plain.jpg").st_mode);
        // at() throws when the attribute is absent, so a lost list fails the test just as a
        // changed one does.
        EXPECT_EQ(
            extendedAttributes(folder.pathOf("listed-copy.jpg")).at("system.posix_acl_access"),
            ownList);
        EXPECT_EQ(folder.status("listed-copy.jpg").st_mode, folder.status("listed.jpg").st_mode);
    }
}

TEST(CopyFile, NeverReplacesWhatTheTargetNameHolds) {
    struct Case {
        const char* what;
        const char* target;
        void (*make)(const TempFolder&);
    };
    // The broken link matters because a check that follows links would find nothing there and take
    // the name for free. The last case needs no preparation, as a.jpg is written in every round
    // and serves as both source and target.
    const Case cases[] = {
        {"a file", "b.jpg", [](const TempFolder& f) { f.write("b.jpg", "old contents"); }},
        {"a folder", "b.jpg", [](const TempFolder& f) { f.makeFolder("b.jpg"); }},
        {"a link", "b.jpg", [](const TempFolder& f) { f.makeLink("b.jpg", "a.jpg"); }},
        {"a broken link", "b.jpg", [](const TempFolder& f) { f.makeLink("b.jpg", "gone"); }},
        {"the source itself", "a.jpg", [](const TempFolder&) {}},
    };
    for (const auto& set : kCapabilitySets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(set.name) + ", " + c.what);
            TempFolder folder;
            folder.write("a.jpg", "new contents");
            c.make(folder);
            const std::set<std::string> before = folder.entries();
            // status describes the entry itself and not what a link leads to, so the broken link
            // can be examined like the other kinds.
            const struct stat existing = folder.status(c.target);

            EXPECT_EQ(errorNumberOf([&] {
                          PosixFileOperations(set.allowed)
                              .copyFile(folder.path(), {.source = "a.jpg", .target = c.target});
                      }),
                      engine::kFileAlreadyExists);

            EXPECT_EQ(folder.entries(), before);
            const struct stat after = folder.status(c.target);
            // An unchanged inode number shows that no new file was renamed over the entry.
            EXPECT_EQ(after.st_ino, existing.st_ino);
            EXPECT_EQ(after.st_size, existing.st_size);
            // The old and new texts are both 12 bytes long, so for a file the size alone would not
            // tell an overwrite in place. The modification time can.
            EXPECT_EQ(after.st_mtim.tv_nsec, existing.st_mtim.tv_nsec);
        }
    }
}

TEST(CopyFile, RefusesNamesThatAreNotOneFileNameAndCreatesNothing) {
    struct Case {
        const char* what;
        // A std::string, because one of the names holds a NUL byte at which a plain C string would
        // end.
        std::string name;
    };
    // The NUL case passes the length 6 explicitly; without it the string would be just "b", a
    // valid name. The last name has 256 bytes, one more than the 255 that Linux allows.
    const Case cases[] = {
        {"into a sub-folder", "sub/b.jpg"},
        {"into the parent folder", "../b.jpg"},
        {"a NUL byte", std::string("b\0.jpg", 6)},
        {"the parent folder", ".."},
        {"the folder itself", "."},
        {"empty", ""},
        {"longer than a name can be", std::string(256, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The work folder sits inside a watched one, so that "../" would land where it shows.
        TempFolder parent;
        parent.makeFolder("work");
        // With this folder present, "sub/b.jpg" names a place where a file could really be
        // created, so the refusal has to come from the name and not from a missing folder.
        parent.makeFolder("work/sub");
        parent.write("work/a.jpg", "x");
        const std::string work = parent.pathOf("work");
        PosixFileOperations operations;

        EXPECT_EQ(errorNumberOf(
                      [&] { operations.copyFile(work, {.source = "a.jpg", .target = c.name}); }),
                  engine::kBadFileName);
        // The same names are given to the other operation, where a late refusal could also cost
        // the source. That a.jpg is still listed below shows it was not deleted.
        EXPECT_EQ(errorNumberOf([&] {
                      operations.copyThenDelete(work, {.source = "a.jpg", .target = c.name});
                  }),
                  engine::kBadFileName);

        EXPECT_EQ(parent.entries(), std::set<std::string>{"work"});
        EXPECT_EQ(parent.entries("work"), (std::set<std::string>{"a.jpg", "sub"}));
        EXPECT_EQ(parent.entries("work/sub"), std::set<std::string>{});
    }
}

TEST(FileOperations, AcceptTheLongestNameTheFileSystemAllows) {
    // The limit is 255 bytes, so this is the accepting side of the 256-byte case above. A name
    // derived from the target by adding even one character would already be too long to create.
    const std::string longest(255, 'n');
    TempFolder folder;
    folder.write("a.jpg", "data");
    PosixFileOperations operations;

    operations.copyFile(folder.path(), {.source = "a.jpg", .target = longest});
    // Dropping one character and adding another gives 254 + 1 = 255 bytes again, so source and
    // target are different names that are both at the limit.
    operations.copyThenDelete(folder.path(),
                              {.source = longest, .target = longest.substr(1) + "m"});

    EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.jpg", longest.substr(1) + "m"}));
}

TEST(CopyFile, CopiesALinkAsALinkToTheSamePlace) {
    for (const auto& set : kCapabilitySets) {
        // The first target exists and the second does not. Both must be carried over as text, so a
        // copy that followed the link would fail on the second and produce a regular file for the
        // first.
        for (const char* target : {"a.jpg", "../elsewhere/gone.jpg"}) {
            SCOPED_TRACE(std::string(set.name) + ", link to " + target);
            TempFolder folder;
            folder.write("a.jpg", "data");
            folder.makeLink("link.jpg", target);
            // The times differ from each other even in their nanoseconds, 5 and 7, so the check
            // below can tell the modification time from the access time.
            folder.setTimes("link.jpg", {1000000000, 5}, {1100000000, 7});

            PosixFileOperations(set.allowed)
                .copyFile(folder.path(), {.source = "link.jpg", .target = "copy.jpg"});

            const struct stat copy = folder.status("copy.jpg");
            EXPECT_TRUE(S_ISLNK(copy.st_mode));
            EXPECT_EQ(folder.readLink("copy.jpg"), target);
            EXPECT_EQ(copy.st_mtim.tv_sec, 1100000000);
            EXPECT_EQ(copy.st_mtim.tv_nsec, 7);
            EXPECT_EQ(folder.read("a.jpg"), "data");
            EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.jpg", "copy.jpg", "link.jpg"}));
        }
    }
}

TEST(CopyFile, FailsWithoutLeavingATemporary) {
    struct Case {
        const char* what;
        const char* source;
        int number;
    };
    // Opening a pipe for reading normally waits until someone writes to it, so a copy that simply
    // opened its source would hang on the last case instead of failing.
    const Case cases[] = {
        {"the source is missing", "missing.jpg", engine::kFileNotFound},
        {"the source is a folder", "folder", engine::kPathFileAccessError},
        {"the source is a pipe", "pipe", engine::kPathFileAccessError},
    };
    for (const auto& set : kCapabilitySets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(set.name) + ", " + c.what);
            TempFolder folder;
            folder.makeFolder("folder");
            ASSERT_EQ(::mkfifo(folder.pathOf("pipe").c_str(), 0644), 0);
            const std::set<std::string> before = folder.entries();

            EXPECT_EQ(errorNumberOf([&] {
                          PosixFileOperations(set.allowed)
                              .copyFile(folder.path(), {.source = c.source, .target = "b.jpg"});
                      }),
                      c.number);

            // Comparing with the set taken before the call covers the target name too: neither a
            // temporary nor an empty b.jpg may remain.
            EXPECT_EQ(folder.entries(), before);
        }
    }
}

// A device put in the place of a listed file is opened without waiting and without becoming
// this process's terminal, and refused by what the descriptor shows, never read.
TEST(CopyFile, RefusesADeviceNode) {
    TempFolder folder;
    if (::mknod(folder.pathOf("device.jpg").c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) {
        ZURARIO_SKIP("needs root to make a device node: " << strerror(errno));
    }
    platform::FolderCapabilities literal;
    // Only this capability is switched off and the others keep their defaults, so both operations
    // below have to refuse the device without it.
    literal.noReplaceRename = false;
    PosixFileOperations operations(literal);
    EXPECT_EQ(errorNumberOf([&] {
                  operations.copyFile(folder.path(), {.source = "device.jpg", .target = "b.jpg"});
              }),
              engine::kPathFileAccessError);
    EXPECT_EQ(errorNumberOf([&] {
                  operations.copyThenDelete(folder.path(),
                                            {.source = "device.jpg", .target = "b.jpg"});
              }),
              engine::kPathFileAccessError);
    // The node itself must survive, since copyThenDelete may not delete a source that it could not
    // copy.
    EXPECT_EQ(folder.entries(), std::set<std::string>{"device.jpg"});
}

TEST(CopyFile, AFolderThatIsNotThereIsPathNotFound) {
    TempFolder folder;
    // A missing folder has its own number. A missing source in a folder that exists gives
    // kFileNotFound instead, so the two must be told apart.
    EXPECT_EQ(errorNumberOf([&] {
                  PosixFileOperations().copyFile(folder.pathOf("missing"),
                                                 {.source = "a.jpg", .target = "b.jpg"});
              }),
              engine::kPathNotFound);
}

// Linux names need not decode as UTF-8; they must reach the file system byte for byte.
TEST(FileOperations, WorkOnNamesThatAreNotUtf8) {
    TempFolder parent;
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so the folder's path is undecodable as
    // well as the names in it.
    const std::string folderName = "\xff\xfe photos";
    parent.makeFolder(folderName);
    const std::string folder = parent.pathOf(folderName);
    const std::string sjis = "\x8e\xca\x90\x5e.jpg";  // a Shift-JIS name
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // unsplit, the zeros and the one would join \xe9 and make a value too large for a char.
    const std::string latin1 =
        "pic\xe9"
        "001.jpg";
    const std::string moved =
        "pic\xe9"
        "002.jpg";
    parent.write(folderName + "/" + sjis, "bytes");
    PosixFileOperations operations;

    operations.copyFile(folder, {.source = sjis, .target = latin1});
    EXPECT_EQ(parent.entries(folderName), (std::set<std::string>{sjis, latin1}));
    EXPECT_EQ(parent.read(folderName + "/" + latin1), "bytes");

    // Each operation is given such a name: the copy made above is moved on, then the first file is
    // deleted, so only the moved name may be left.
    operations.copyThenDelete(folder, {.source = latin1, .target = moved});
    operations.deleteFile(folder, sjis);
    EXPECT_EQ(parent.entries(folderName), std::set<std::string>{moved});
    EXPECT_EQ(parent.read(folderName + "/" + moved), "bytes");
}

}  // namespace
