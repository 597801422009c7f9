// SPDX-License-Identifier: GPL-3.0-or-later
// The plan in a folder that folds letter case, as FAT and exFAT do, over an in-memory folder: a
// new name that is the file's own in another case, or another selected file's old name in
// another case. The same requests on real FUSE FAT and exFAT mounts are in tests/faults.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/pass.h"
#include "engine/rename_plan.h"
#include "tests/support/memory_file_operations.h"
#include "tests/support/pass_fixture.h"

namespace {

using testing_support::Contents;
using testing_support::kFailed;
using testing_support::kFinished;
using testing_support::Shown;
using Changes = std::vector<std::string>;

// A std::string, so that the expected changes below can be joined to it with +, which two literals
// cannot be.
const std::string kTemporary = engine::kTemporaryPrefix;

// One request and what must come of it. An empty `changes` also picks the branch that expects a
// failure, so a pass that finishes without changing anything cannot be written as a row here.
struct Case {
    const char* what;
    bool folds;
    bool keep;
    // The bytes follow the place in this list, not the name: in the swap, IMG_0002.JPG is listed
    // first, holds "1" and so ends as IMG_0001.jpg with "1".
    std::vector<std::string> listed;  ///< holding "1", "2", … in this order, all selected
    const char* start;
    Contents others;  ///< not selected
    // Compared in order, one entry for each change made.
    Changes changes;  ///< empty: the pass fails before it touches a file
    // The selected files only; `others` is added before the comparison. Left empty in the rows
    // that fail, where the folder is compared with what it held before.
    Contents after;
};

// The first and last rows ask for the same thing and differ only in `folds`: a file's own name in
// another case is logged as "case" where the folder folds case, and as an ordinary "move" where it
// does not.
TEST(LetterCase, ANameInAnotherCaseIsTheFilesOwnOrALinkOfItsChainWhereTheFolderFoldsCase) {
    // The extension is in capitals while the new names end in .jpg, so even a start of 0001 gives
    // each photo a name that differs from its old one, by case alone.
    const std::vector<std::string> photos{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"};
    const Case cases[] = {
        {"its own name in another case",
         true,
         false,
         photos,
         "0001",
         {},
         {"case IMG_0001.JPG IMG_0001.jpg", "case IMG_0002.JPG IMG_0002.jpg",
          "case IMG_0003.JPG IMG_0003.jpg"},
         {{"IMG_0001.jpg", "1"}, {"IMG_0002.jpg", "2"}, {"IMG_0003.jpg", "3"}}},
        {"its own name in another case, keep ticked: the one name it can have",
         true,
         true,
         photos,
         "0001",
         {},
         {"case IMG_0001.JPG IMG_0001.jpg", "case IMG_0002.JPG IMG_0002.jpg",
          "case IMG_0003.JPG IMG_0003.jpg"},
         {{"IMG_0001.jpg", "1"}, {"IMG_0002.jpg", "2"}, {"IMG_0003.jpg", "3"}}},
        {"one up: each new name the next photo's old one, a chain from the top",
         true,
         false,
         photos,
         "0002",
         {},
         {"move IMG_0003.JPG IMG_0004.jpg", "move IMG_0002.JPG IMG_0003.jpg",
          "move IMG_0001.JPG IMG_0002.jpg"},
         {{"IMG_0002.jpg", "1"}, {"IMG_0003.jpg", "2"}, {"IMG_0004.jpg", "3"}}},
        {"two photos swapping names across a change of case: a cycle",
         true,
         false,
         {"IMG_0002.JPG", "IMG_0001.JPG"},
         "0001",
         {},
         {"move IMG_0002.JPG " + kTemporary + "IMG_0002.JPG", "move IMG_0001.JPG IMG_0002.jpg",
          "move " + kTemporary + "IMG_0002.JPG IMG_0001.jpg"},
         {{"IMG_0001.jpg", "1"}, {"IMG_0002.jpg", "2"}}},
        {"one up, keep ticked: the next photo's old name stays, taken",
         true,
         true,
         photos,
         "0002",
         {},
         {},
         {}},
        {"an unselected file's name in another case is taken",
         true,
         false,
         photos,
         "0002",
         {{"img_0004.jpg", "other"}},
         {},
         {}},
        {"where case is not folded, another name",
         false,
         false,
         photos,
         "0001",
         {},
         {"move IMG_0001.JPG IMG_0001.jpg", "move IMG_0002.JPG IMG_0002.jpg",
          "move IMG_0003.JPG IMG_0003.jpg"},
         {{"IMG_0001.jpg", "1"}, {"IMG_0002.jpg", "2"}, {"IMG_0003.jpg", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::MemoryFileOperations files;
        // Set before the first write, so that the files are put in the folder under the same rule
        // the pass then meets.
        files.foldsCase = c.folds;
        testing_support::JpgRequest inputs;
        inputs.folder = files.folder();
        // The whole folder as it stands before the pass, unselected files too; needed for the rows
        // that must leave it untouched.
        Contents before = c.others;
        for (std::size_t i = 0; i < c.listed.size(); ++i) {
            files.write(c.listed[i], std::to_string(i + 1));
            before[c.listed[i]] = std::to_string(i + 1);
            inputs.selectedNames.push_back(c.listed[i]);
        }
        for (const auto& [name, bytes] : c.others) {
            files.write(name, bytes);
        }
        // With a start of "0002" the three photos get IMG_0002.jpg to IMG_0004.jpg: the zeros come
        // from the width of the start text.
        inputs.parts.textBefore = "IMG_";
        inputs.startText = c.start;
        inputs.keepOldFiles = c.keep;
        testing_support::MessageLog log;

        engine::runPass(inputs, files, log, [] {});

        // The order matters as much as the names: in the chain, IMG_0003.JPG has to go to
        // IMG_0004.jpg first, or IMG_0002.JPG would land on a name still in use.
        EXPECT_EQ(files.changes(), c.changes);
        if (c.changes.empty()) {
            // A single failure message and the same names, in the same case, with the same bytes.
            EXPECT_EQ(log.shown, std::vector<Shown>{kFailed});
            EXPECT_EQ(files.contents(), before);
            continue;
        }
        EXPECT_EQ(log.shown, std::vector<Shown>{kFinished});
        Contents after = c.after;
        after.insert(c.others.begin(), c.others.end());
        EXPECT_EQ(files.contents(), after);
    }
}

}  // namespace
