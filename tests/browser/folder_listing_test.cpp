// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/platform_error.h"
#include "platform/folder_listing_posix.h"
#include "platform/folder_path.h"
#include "tests/browser/browser_fixtures.h"
#include "tests/support/mount_attempt.h"
#include "tests/support/must_run.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using browser_testing::DeadMount;
using testing_support::TempFolder;
using testing_support::tryToMount;

// Runs the POSIX folder listing on real temporary trees, and the path helpers on literal strings.
// Each listing test builds its own tree, asks for its files or sub-folders, and reduces the result
// with namesOf to pairs of name and hidden flag, or with errorNumberOf to the number carried by
// the error thrown. The path tests touch no disk. No state is shared between tests, so they can
// run in any order.
std::set<std::pair<std::string, bool>> namesOf(const std::vector<ListingEntry>& entries) {
    std::set<std::pair<std::string, bool>> names;
    for (const ListingEntry& entry : entries) {
        // The set sorts its pairs and merges equal ones, so the tests hold whatever order the
        // folder is read in, and a name given twice counts once.
        names.emplace(entry.name, entry.hidden);
    }
    return names;
}

// Gives 0 when the call throws nothing. An exception of another type is not caught here and fails
// the test.
int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::PlatformError& error) {
        return error.number();
    }
    return 0;
}

TEST(PosixFolderListing, SortsEntriesIntoFilesAndFolders) {
    TempFolder tree;
    tree.write("a.txt");
    tree.write(".hidden");
    tree.write("\xFF\xFE.bin");  // no UTF-8
    tree.makeFolder("sub");
    tree.makeFolder(".git");
    // Links are sorted by what they lead to: to-file is expected among the files, to-folder among
    // the folders. broken has no target and loop leads only to itself, so neither list expects
    // them, nor the pipe.
    tree.makeLink("to-file", "a.txt");
    tree.makeLink("to-folder", "sub");
    tree.makeLink("broken", "nowhere");
    tree.makeLink("loop", "loop");
    tree.makePipe("pipe");

    PosixFolderListing listing;
    EXPECT_EQ(
        namesOf(listing.files(tree.path())),
        (std::set<std::pair<std::string, bool>>{
            {"a.txt", false}, {".hidden", true}, {"\xFF\xFE.bin", false}, {"to-file", false}}));
    EXPECT_EQ(namesOf(listing.subFolders(tree.path())),
              (std::set<std::pair<std::string, bool>>{
                  {"sub", false}, {".git", true}, {"to-folder", false}}));
    // One read for both lists sorts the entries the same way.
    const platform::FolderListing::Contents both = listing.contents(tree.path());
    EXPECT_EQ(namesOf(both.files), namesOf(listing.files(tree.path())));
    EXPECT_EQ(namesOf(both.subFolders), namesOf(listing.subFolders(tree.path())));
}

TEST(PosixFolderListing, ReportsFailuresWithThePlatformsNumbers) {
    TempFolder tree;
    tree.write("plain");
    PosixFolderListing listing;
    EXPECT_EQ(errorNumberOf([&] { listing.files(tree.pathOf("missing")); }), engine::kFileNotFound);
    EXPECT_EQ(errorNumberOf([&] { listing.subFolders(tree.pathOf("plain")); }),
              engine::kPathNotFound);
}

TEST(PosixFolderListing, DriveThatHasGoneAwayIsDeviceUnavailable) {
    TempFolder tree;
    tree.makeFolder("source");
    tree.makeFolder("mount");
    // dead is declared after tree and so destroyed before it: the mount is let go before the
    // temporary folder that holds its mount point.
    const auto dead = tryToMount<DeadMount>(tree.pathOf("source"), tree.pathOf("mount"));
    if (dead.mount == nullptr) {
        ZURARIO_SKIP("no dead FUSE mount: " << dead.whyNot);
    }
    PosixFolderListing listing;
    EXPECT_EQ(errorNumberOf([&] { listing.files(tree.pathOf("mount")); }),
              engine::kDeviceUnavailable);
    EXPECT_EQ(errorNumberOf([&] { listing.subFolders(tree.pathOf("mount")); }),
              engine::kDeviceUnavailable);
}

TEST(FolderPath, NormalizesLexically) {
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    // Worked through: in "/home/./kim/../lee" the "." drops out and ".." takes back kim, which
    // leaves /home/lee. A ".." at the root stays at the root, a relative path is joined to the
    // base, an empty one gives the base itself, and a backslash is an ordinary character.
    const Case cases[] = {
        {"/", "/", "/"},
        {"/home/kim/", "/", "/home/kim"},
        {"//home//kim", "/", "/home/kim"},
        {"/home/./kim/../lee", "/", "/home/lee"},
        {"/../..", "/", "/"},
        {"docs", "/home/kim", "/home/kim/docs"},
        {"", "/home/kim", "/home/kim"},
        {"a\\b", "/", "/a\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(normalizeFolderPath(c.path, c.base), c.expected);
    }
}

TEST(FolderPath, ChainRunsFromTheRootDownToTheFolder) {
    using Chain = std::vector<std::string>;
    EXPECT_EQ(folderChain("/", "/"), Chain{"/"});
    EXPECT_EQ(folderChain("/", "/home/kim"), (Chain{"/", "/home", "/home/kim"}));
    EXPECT_EQ(folderChain("/home", "/home/kim/docs"),
              (Chain{"/home", "/home/kim", "/home/kim/docs"}));
    // Root and folder are the same here, so the chain holds that path once, not twice.
    EXPECT_EQ(folderChain("/home", "/home"), Chain{"/home"});
    // A folder outside the root: the chain starts at "/" instead.
    EXPECT_EQ(folderChain("/home", "/homework"), (Chain{"/", "/homework"}));
    EXPECT_TRUE(isSameOrBelow("/home/kim", "/home"));
    // Whole path components count, not leading text: "/homework" begins with "/home", but the next
    // character is no slash.
    EXPECT_FALSE(isSameOrBelow("/homework", "/home"));
    // The root already ends in a slash, so none is added; "/etc" below needs one.
    EXPECT_EQ(childPath("/", "etc"), "/etc");
    EXPECT_EQ(childPath("/etc", "ssh"), "/etc/ssh");
    EXPECT_EQ(lastName("/etc/ssh"), "ssh");
    EXPECT_EQ(lastName("/"), "/");
}

}  // namespace
}  // namespace platform
