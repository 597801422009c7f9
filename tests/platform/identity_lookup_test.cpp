// SPDX-License-Identifier: GPL-3.0-or-later
// A pass's record looks up every file's identity at once, shared out among threads: each name
// must still get its own file's identity, in the order asked, wherever the list is cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix_file_operations.h"
#include "platform/posix_pass_session.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::FileIdentity;
using testing_support::TempFolder;

// Enough names for several threads, a free name now and then, a link and a folder among them.
std::vector<std::string> makeMixedFolder(const TempFolder& folder) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "f" + std::to_string(i) + ".jpg";
        names.push_back(name);
        if (i % 7 == 3) {
            continue;  // free
        }
        if (i == 2500) {
            folder.makeLink(name, "f1.jpg");
        } else if (i == 4999) {
            folder.makeFolder(name);
        } else {
            folder.write(name, std::string(static_cast<std::size_t>(i % 13), 'x'));
        }
    }
    return names;
}

TEST(IdentifyEach, GivesEachNameWhatIdentifyGivesIt) {
    const TempFolder folder;
    const std::vector<std::string> names = makeMixedFolder(folder);
    for (const bool inPass : {false, true}) {
        SCOPED_TRACE(inPass ? "in a pass's folder" : "outside a pass");
        platform::PosixFileOperations plain;
        std::unique_ptr<engine::PassSession> session;
        if (inPass) {
            session = plain.beginPass(folder.path(), {}, nullptr);
        }
        engine::FileOperations& files = inPass ? session->files() : plain;
        const std::vector<std::optional<FileIdentity>> found =
            files.identifyEach(folder.path(), names);
        ASSERT_EQ(found.size(), names.size());
        int free = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_EQ(found[i], files.identify(folder.path(), names[i])) << names[i];
            free += found[i] ? 0 : 1;
        }
        EXPECT_EQ(free, 714);
        EXPECT_EQ(found[8]->size, 8);
        EXPECT_NE(found[2500]->inode, found[1]->inode);  // the link's own, not its target's
    }
}

// The pass asks for its files' identities ahead, while it plans, and then for them in its own
// order: what it gets is what a look-up then would give, and after a change of its own it is
// never what was read before.
TEST(IdentifyEach, LookedUpAheadGivesWhatALookUpGives) {
    const TempFolder folder;
    const std::vector<std::string> names = makeMixedFolder(folder);
    platform::PosixFileOperations plain;
    {
        const std::unique_ptr<engine::PassSession> session =
            plain.beginPass(folder.path(), names, nullptr);
        engine::FileOperations& files = session->files();
        std::vector<std::string> asked(names.rbegin(), names.rbegin() + 3000);
        asked.push_back("never-expected.jpg");
        const std::vector<std::optional<FileIdentity>> found =
            files.identifyEach(folder.path(), asked);
        ASSERT_EQ(found.size(), asked.size());
        for (std::size_t i = 0; i < asked.size(); ++i) {
            ASSERT_EQ(found[i], files.identify(folder.path(), asked[i])) << asked[i];
        }
    }
    // A name that is no file name is left for the plan to name in its failure.
    EXPECT_NO_THROW(plain.beginPass(folder.path(), {"f1.jpg", "sub/f2.jpg"}, nullptr));
    const std::unique_ptr<engine::PassSession> session =
        plain.beginPass(folder.path(), {"f1.jpg", "f2.jpg"}, nullptr);
    engine::FileOperations& files = session->files();
    plain.liveSession()->finishLookAhead();
    files.copyThenDelete(folder.path(), {.source = "f1.jpg", .target = "g1.jpg"});
    // Another program saves f2.jpg anew after the pass's change.
    std::filesystem::remove(folder.path() + "/f2.jpg");
    folder.write("f2.jpg", "written over by another program after the pass's change");
    const std::vector<std::optional<FileIdentity>> after =
        files.identifyEach(folder.path(), {"f1.jpg", "f2.jpg"});
    EXPECT_FALSE(after[0]);
    ASSERT_TRUE(after[1]);
    EXPECT_EQ(after[1]->size, 55);
}

TEST(IdentifyEach, NamesAWaitingCopyFirst) {
    const TempFolder folder(testing_support::Contents{{"a.jpg", "photo"}});
    platform::PosixFileOperations plain;
    const std::unique_ptr<engine::PassSession> session =
        plain.beginPass(folder.path(), {}, nullptr);
    engine::FileOperations& files = session->files();
    files.copyFile(folder.path(), {.source = "a.jpg", .target = "b.jpg"});
    const std::vector<std::optional<FileIdentity>> found =
        files.identifyEach(folder.path(), {"a.jpg", "b.jpg"});
    ASSERT_TRUE(found[0] && found[1]);
    EXPECT_TRUE(found[1]->copyOf(*found[0]));
}

TEST(IdentifyEach, RefusesANameThatIsNoFileName) {
    const TempFolder folder(testing_support::Contents{{"a.jpg", "photo"}});
    platform::PosixFileOperations files;
    try {
        files.identifyEach(folder.path(), {"a.jpg", "sub/b.jpg"});
        FAIL() << "a name with a slash was looked up";
    } catch (const engine::PlatformError& error) {
        EXPECT_EQ(error.number(), engine::kBadFileName);
    }
}

}  // namespace
