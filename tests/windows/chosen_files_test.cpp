// SPDX-License-Identifier: GPL-3.0-or-later
// Files chosen in a file manager, sorted into the one folder the window opens and the names it
// selects there, on a real folder: what is taken, in what order, and why the rest is not.
#include "windows/chosen_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempFolder;
using windows::RefusalReason;
using Paths = std::vector<std::string>;

// Shift JIS bytes, which are not UTF-8.
const std::string kUndecodable = "\x8e\xca\x90\x5e.jpg";

// The table's own form of a windows::Refusal. The defaulted equality compares path and reason,
// which EXPECT_EQ needs to compare whole vectors of them.
struct Refused {
    std::string given;
    RefusalReason reason;
    bool operator==(const Refused&) const = default;
};

// One row of the table: the paths handed in, then the folder, names, refusals and oneFolder
// expected back. Rows are filled by position, so a new field belongs at the end with a default, as
// oneFolder has, or every row must change.
struct Case {
    const char* what;
    /// Relative to the test's folder, or to `base` when it is set.
    Paths given;
    // Null hands the paths in as absolute ones under the test's folder; set, they go in as
    // written, to be resolved against this folder.
    const char* base;
    const char* folder;
    // Compared as a vector, so the order counts: "photos/b.jpg", "photos/a.jpg" must give "b.jpg",
    // "a.jpg", not a sorted list.
    Paths names;
    std::vector<Refused> refused;
    bool oneFolder = false;
};

// Builds the same small tree afresh for each test. The paths in the tables below are names in this
// tree, or names left out of it on purpose, such as "photos/gone.jpg".
class ChosenFilesTest : public testing::Test {
protected:
    ChosenFilesTest() {
        m_root.makeFolder("photos");
        m_root.makeFolder("other");
        m_root.makeFolder("photos/sub");
        for (const char* name : {"photos/a.jpg", "photos/b.jpg", "photos/.hidden", "other/c.jpg"}) {
            // The files are empty: the tests look at names, kinds and places, never at contents.
            m_root.write(name);
        }
        // The first byte, 0x8e, can only continue a UTF-8 character, never start one, so a path
        // that went through a decoded string would not come back with the same bytes.
        m_root.write("photos/" + kUndecodable);
        m_root.makePipe("photos/pipe");
        // A link to a file counts as a file under its own name: the table expects "link.jpg", not
        // the "a.jpg" it points to.
        m_root.makeLink("photos/link.jpg", "a.jpg");
        // The link itself exists but its target does not, and the table expects Missing for it, as
        // for a name that is not there at all.
        m_root.makeLink("photos/dead.jpg", "gone.jpg");
        // A second path to "photos". Comparing folder paths as text would put "same/b.jpg" in
        // another folder than "photos/a.jpg".
        m_root.makeLink("same", "photos");
    }

    // An empty name gives the test's folder itself; pathOf would leave a slash at its end.
    std::string at(const std::string& relative) const {
        return relative.empty() ? m_root.path() : m_root.pathOf(relative);
    }

    TempFolder m_root;
};

TEST_F(ChosenFilesTest, SortsThePathsIntoOneFolderAndItsNames) {
    const Case cases[] = {
        {"files in the order given",
         {"photos/b.jpg", "photos/a.jpg"},
         nullptr,
         "photos",
         {"b.jpg", "a.jpg"},
         {}},
        {"relative to the base, dots resolved by name",
         {"b.jpg", "./a.jpg", "../other/../photos/link.jpg"},
         "photos",
         "photos",
         {"b.jpg", "a.jpg", "link.jpg"},
         {}},
        {"the same folder through a link",
         {"photos/a.jpg", "same/b.jpg"},
         nullptr,
         "photos",
         {"a.jpg", "b.jpg"},
         {}},
        {"bytes that do not decode",
         {"photos/" + kUndecodable},
         nullptr,
         "photos",
         {kUndecodable},
         {}},
        {"a file of another folder",
         {"photos/a.jpg", "other/c.jpg"},
         nullptr,
         "photos",
         {"a.jpg"},
         {{"other/c.jpg", RefusalReason::OtherFolder}}},
        {"the first file that is there decides the folder",
         {"photos/gone.jpg", "other/c.jpg", "photos/a.jpg"},
         nullptr,
         "other",
         {"c.jpg"},
         {{"photos/gone.jpg", RefusalReason::Missing},
          {"photos/a.jpg", RefusalReason::OtherFolder}}},
        {"what the file list does not show",
         {"photos/.hidden", "photos/pipe", "photos/dead.jpg", "photos/sub", "photos/a.jpg"},
         nullptr,
         "photos",
         {"a.jpg"},
         {{"photos/.hidden", RefusalReason::Hidden},
          {"photos/pipe", RefusalReason::NotAFile},
          {"photos/dead.jpg", RefusalReason::Missing},
          {"photos/sub", RefusalReason::FolderAmongFiles}}},
        {"a folder alone", {"photos/sub/"}, nullptr, "photos/sub", {}, {}, true},
        {"no file: the first folder given",
         {"photos/gone.jpg", "other"},
         nullptr,
         "other",
         {},
         {{"photos/gone.jpg", RefusalReason::Missing}, {"other", RefusalReason::FolderAmongFiles}}},
        {"no file: the folder the first path names",
         {"other/gone.jpg", "photos/gone.jpg"},
         nullptr,
         "other",
         {},
         {{"other/gone.jpg", RefusalReason::Missing}, {"photos/gone.jpg", RefusalReason::Missing}}},
        {"no folder either: the base",
         {"nowhere/x.jpg", "nowhere/y.jpg"},
         "photos",
         "photos",
         {},
         {{"nowhere/x.jpg", RefusalReason::Missing}, {"nowhere/y.jpg", RefusalReason::Missing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no base in the row this is the test's folder, which the absolute paths of such a
        // row do not depend on.
        const std::string base = at(c.base != nullptr ? c.base : "");
        Paths given;
        for (const std::string& path : c.given) {
            given.push_back(c.base != nullptr ? path : at(path));
        }
        const windows::ChosenFiles chosen = windows::sortChosenFiles(given, base);

        // Compared as text: the folder must come back under the path that the table names,
        // "photos" and not "same".
        EXPECT_EQ(chosen.folder, at(c.folder));
        EXPECT_EQ(chosen.names, c.names);
        EXPECT_EQ(chosen.oneFolder, c.oneFolder);
        std::vector<Refused> refused;
        for (const windows::Refusal& refusal : chosen.refused) {
            const std::string prefix = m_root.path() + "/";
            // Absolute paths lose the random folder name, so "/tmp/x/other/c.jpg" becomes
            // "other/c.jpg" for a test folder "/tmp/x". A path given relative to a base, such as
            // "nowhere/x.jpg", lacks the prefix and is compared whole.
            const bool absolute = refusal.given.starts_with(prefix);
            refused.push_back(
                {absolute ? refusal.given.substr(prefix.size()) : refusal.given, refusal.reason});
        }
        EXPECT_EQ(refused, c.refused);
    }
}

// The message box says each path as it was given, with a reason that names the folder the
// window opened, in the language asked for.
TEST_F(ChosenFilesTest, TheRefusalsSayEachPathAndWhy) {
    // "a.jpg" is there and comes first, so it settles the folder as "photos". It is taken, and the
    // text has lines for the other two paths alone, in the order given and with no line break
    // after the last.
    const windows::ChosenFiles chosen =
        windows::sortChosenFiles({"a.jpg", "../other/c.jpg", "gone.jpg"}, at("photos"));

    EXPECT_EQ(windows::refusalsText(chosen, windows::Language::English).toStdString(),
              "../other/c.jpg: in another folder than the first file (" + at("photos") +
                  "); give the files of one folder\n"
                  "gone.jpg: No such file or folder");
    EXPECT_EQ(windows::refusalsText(chosen, windows::Language::Japanese).toStdString(),
              "../other/c.jpg: 最初のファイルとは別のフォルダーにあります (" + at("photos") +
                  ")。1 つのフォルダーのファイルを指定してください\n"
                  "gone.jpg: そのようなファイルやフォルダーはありません");
}

}  // namespace
