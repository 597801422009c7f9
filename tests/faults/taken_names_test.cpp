// SPDX-License-Identifier: GPL-3.0-or-later
// A new name that is taken in any form is never replaced, and a selected file that changed after
// the list was read stops the pass where it is; in every case no byte is lost.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/posix_file_operations.h"
#include "tests/faults/whole_files.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::kFolderMark;
using testing_support::kLinkMark;
using testing_support::runPass;
using testing_support::TempFolder;

// Builds what `contents` describes in `folder`: files, folders and links.
void make(const TempFolder& folder, const Contents& contents) {
    for (const auto& [name, what] : contents) {
        if (what == kFolderMark) {
            folder.makeFolder(name);
        } else if (what.starts_with(kLinkMark)) {
            folder.makeLink(name, what.substr(std::string(kLinkMark).size()));
        } else {
            folder.write(name, what);
        }
    }
}

struct Case {
    const char* what;
    Contents before;
    std::vector<std::string> selected;  ///< in list order; numbered from 1, extension jpg
    struct Outcome {
        bool finishes;
        Contents after;
    };
    Outcome kept;   ///< with the keep option ticked
    Outcome moved;  ///< with it not ticked
};

void runCases(const std::vector<Case>& cases) {
    for (const bool keep : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", keep ticked" : ", keep not ticked"));
            TempFolder folder;
            TempFolder elsewhere;
            Contents before = c.before;
            for (auto& [name, what] : before) {
                if (what == "-> elsewhere") {
                    what = kLinkMark + elsewhere.pathOf("made.jpg");
                }
            }
            make(folder, before);
            JpgRequest inputs;
            inputs.folder = folder.path();
            inputs.selectedNames = c.selected;
            inputs.keepOldFiles = keep;
            platform::PosixFileOperations files;

            const testing_support::PassRun run = runPass(inputs, files);

            const Case::Outcome& outcome = keep ? c.kept : c.moved;
            EXPECT_TRUE(outcome.finishes ? run.finished() : run.failed());
            Contents expected = outcome.after;
            for (auto& [name, what] : expected) {
                if (what == "-> elsewhere") {
                    what = kLinkMark + elsewhere.pathOf("made.jpg");
                }
            }
            const Contents after = folder.contents();
            EXPECT_EQ(after, expected);
            EXPECT_TRUE(elsewhere.entries().empty()) << "a link was followed";
            for (const std::string& problem : faults::wholenessProblems(
                     before, faults::numberedRenames(c.selected, 1, "", "jpg"), after)) {
                ADD_FAILURE() << problem;
            }
        }
    }
}

// Every new name is checked before the first file is touched: a name the pass does not free
// itself fails the pass with the folder as it was; one it frees is used once it is free.
TEST(TakenNames, NothingTakenIsEverReplaced) {
    runCases({
        {"by another file",
         {{"a.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "old"}},
         {"a.jpg", "b.jpg"},
         {false, {{"a.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "old"}}},
         {false, {{"a.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "old"}}}},
        {"by a selected file the pass has not reached",
         {{"a.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "two"}},
         {"a.jpg", "b.jpg", "2.jpg"},
         {false, {{"a.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "two"}}},
         {true, {{"1.jpg", "A"}, {"2.jpg", "B"}, {"3.jpg", "two"}}}},
        {"by a selected file the pass has already moved on",
         {{"2.jpg", "two"}, {"b.jpg", "B"}},
         {"2.jpg", "b.jpg"},
         {false, {{"2.jpg", "two"}, {"b.jpg", "B"}}},
         {true, {{"1.jpg", "two"}, {"2.jpg", "B"}}}},
        {"by the source itself",
         {{"1.jpg", "one"}, {"b.jpg", "B"}},
         {"1.jpg", "b.jpg"},
         {true, {{"1.jpg", "one"}, {"b.jpg", "B"}, {"2.jpg", "B"}}},
         {true, {{"1.jpg", "one"}, {"2.jpg", "B"}}}},
        {"by a broken link",
         {{"a.jpg", "A"}, {"1.jpg", "-> elsewhere"}},
         {"a.jpg"},
         {false, {{"a.jpg", "A"}, {"1.jpg", "-> elsewhere"}}},
         {false, {{"a.jpg", "A"}, {"1.jpg", "-> elsewhere"}}}},
        {"by a link to a file",
         {{"a.jpg", "A"}, {"b.jpg", "B"}, {"1.jpg", "-> b.jpg"}},
         {"a.jpg"},
         {false, {{"a.jpg", "A"}, {"b.jpg", "B"}, {"1.jpg", "-> b.jpg"}}},
         {false, {{"a.jpg", "A"}, {"b.jpg", "B"}, {"1.jpg", "-> b.jpg"}}}},
        {"by a folder",
         {{"a.jpg", "A"}, {"1.jpg", kFolderMark}},
         {"a.jpg"},
         {false, {{"a.jpg", "A"}, {"1.jpg", kFolderMark}}},
         {false, {{"a.jpg", "A"}, {"1.jpg", kFolderMark}}}},
        // Linux names differ by case; the new name is not the old one.
        {"a change of case only",
         {{"1.JPG", "up"}},
         {"1.JPG"},
         {true, {{"1.JPG", "up"}, {"1.jpg", "up"}}},
         {true, {{"1.jpg", "up"}}}},
    });
}

// A selected file gone since the list was read stops the pass before anything is touched; one
// replaced by something that is no file stops it there.
TEST(ChangedSinceListed, ASelectedFileGoneOrReplacedStopsThePass) {
    runCases({
        {"vanished",
         {{"a.jpg", "A"}, {"c.jpg", "C"}},
         {"a.jpg", "b.jpg", "c.jpg"},
         {false, {{"a.jpg", "A"}, {"c.jpg", "C"}}},
         {false, {{"a.jpg", "A"}, {"c.jpg", "C"}}}},
        {"replaced by a folder",
         {{"a.jpg", "A"}, {"b.jpg", kFolderMark}, {"c.jpg", "C"}},
         {"a.jpg", "b.jpg", "c.jpg"},
         {false, {{"a.jpg", "A"}, {"1.jpg", "A"}, {"b.jpg", kFolderMark}, {"c.jpg", "C"}}},
         {false, {{"1.jpg", "A"}, {"b.jpg", kFolderMark}, {"c.jpg", "C"}}}},
        {"replaced by a link to a folder",
         {{"a.jpg", "A"}, {"sub", kFolderMark}, {"b.jpg", "-> sub"}},
         {"a.jpg", "b.jpg"},
         {true,
          {{"a.jpg", "A"},
           {"1.jpg", "A"},
           {"sub", kFolderMark},
           {"b.jpg", "-> sub"},
           {"2.jpg", "-> sub"}}},
         {true, {{"1.jpg", "A"}, {"sub", kFolderMark}, {"2.jpg", "-> sub"}}}},
    });
}

// A pipe put in place of a selected file must neither hang the pass nor be taken for a file.
TEST(ChangedSinceListed, APipeInPlaceOfAFileStopsThePass) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep ticked" : "keep not ticked");
        TempFolder folder;
        folder.write("a.jpg", "A");
        ASSERT_EQ(::mkfifo(folder.pathOf("b.jpg").c_str(), 0644), 0);
        JpgRequest inputs;
        inputs.folder = folder.path();
        inputs.selectedNames = {"a.jpg", "b.jpg"};
        inputs.keepOldFiles = keep;
        platform::PosixFileOperations files;

        EXPECT_TRUE(runPass(inputs, files).failed());

        EXPECT_EQ(folder.entries(), (keep ? std::set<std::string>{"a.jpg", "1.jpg", "b.jpg"}
                                          : std::set<std::string>{"1.jpg", "b.jpg"}));
        EXPECT_TRUE(S_ISFIFO(folder.status("b.jpg").st_mode));
    }
}

}  // namespace
