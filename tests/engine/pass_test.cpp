// SPDX-License-Identifier: GPL-3.0-or-later
// The pass's own logic over an in-memory folder: what it asks for, in which order, and what it
// says. The real file operations under the pass are proven on real folders in tests/faults.
#include "engine/pass.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/platform_error.h"
#include "engine/rename_plan.h"
#include "platform/posix_file_operations.h"
#include "tests/support/memory_file_operations.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::MessageStyle;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::kDeviceUnavailable;
using testing_support::kFailed;
using testing_support::kFinished;
using testing_support::kFolderMark;
using testing_support::kLinkMark;
using testing_support::MemoryFileOperations;
using testing_support::MessageLog;
using testing_support::PassRun;
using testing_support::Shown;
using testing_support::TempFolder;
using Changes = std::vector<std::string>;

// Put before a file's old name to form the name it waits under while a cycle of renames is broken:
// 10.jpg waits as this prefix followed by 10.jpg. Taken from the engine, so the expected changes
// follow the prefix the pass really uses.
const std::string kTemporary = engine::kTemporaryPrefix;

class PassTest : public testing::Test {
protected:
    // Files a.jpg to e.jpg holding "A" to "E", listed in that order, none selected.
    void SetUp() override {
        inputs.folder = files.folder();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
            files.write(name, std::string(1, static_cast<char>(name[0] - 'a' + 'A')));
            listed.push_back(name);
        }
    }
    // Selects exactly the listed files at `indexes`.
    void select(std::initializer_list<int> indexes) {
        inputs.selectedNames.clear();
        for (int index : indexes) {
            inputs.selectedNames.push_back(listed.at(static_cast<std::size_t>(index)));
        }
    }
    void run() {
        engine::runPass(inputs, files, messages, [this] { ++refreshes; });
    }
    // Lists exactly `contents` in the folder, in the order given, all selected.
    void listOnly(const std::vector<std::pair<std::string, std::string>>& contents) {
        for (const std::string& name : listed) {
            files.remove(name);
        }
        listed.clear();
        for (const auto& [name, bytes] : contents) {
            files.write(name, bytes);
            listed.push_back(name);
        }
        inputs.selectedNames = listed;
    }
    void expectFailedBeforeAnything() {
        EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
        EXPECT_EQ(files.changes(), Changes{});
        // The list shows the folder as it is now, which may hold what stood in the way.
        EXPECT_EQ(refreshes, 1);
    }

    MemoryFileOperations files;
    std::vector<std::string> listed;
    // Its defaults matter to tests that set little: with just a selection the pass copies to
    // 1.jpg, 2.jpg and so on, which means start 1, extension jpg, no text around the number and
    // keep ticked.
    JpgRequest inputs;
    MessageLog messages;
    // Counted by the callback that run() passes; a test that calls engine::runPass itself with
    // another callback leaves this at 0.
    int refreshes = 0;
};

TEST_F(PassTest, TypicalRequestMovesTheSelectedFilesToNumberedNames) {
    listOnly({{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}});
    inputs.parts.textBefore = "pic";
    // The typed length sets the width of the numbers, so three characters give 001, 002, 003 and
    // not 1, 2, 3.
    inputs.startText = "001";
    inputs.keepOldFiles = false;

    run();

    // Compares the operations in the order they were asked for; contents() below then shows that
    // the bytes went along with the names.
    EXPECT_EQ(files.changes(),
              (Changes{"move a.jpg pic001.jpg", "move b.jpg pic002.jpg", "move c.jpg pic003.jpg"}));
    EXPECT_EQ(files.contents(),
              (Contents{{"pic001.jpg", "A"}, {"pic002.jpg", "B"}, {"pic003.jpg", "C"}}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
}

TEST_F(PassTest, KeepTickedCopiesAndUnselectedFilesUseNoNumber) {
    // Numbers count the selected files, not the places in the list: c.jpg, at index 2, is the
    // second one selected and gets 2, and e.jpg gets 3.
    select({0, 2, 4});

    run();

    EXPECT_EQ(files.changes(),
              (Changes{"copy a.jpg 1.jpg", "copy c.jpg 2.jpg", "copy e.jpg 3.jpg"}));
    EXPECT_EQ(files.contents(), (Contents{{"a.jpg", "A"},
                                          {"b.jpg", "B"},
                                          {"c.jpg", "C"},
                                          {"d.jpg", "D"},
                                          {"e.jpg", "E"},
                                          {"1.jpg", "A"},
                                          {"2.jpg", "C"},
                                          {"3.jpg", "E"}}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
}

TEST_F(PassTest, NameBoxesAreJoinedAsTyped) {
    // The first four fields are what the boxes hold; first and second are the names that x and y
    // must end under.
    struct Case {
        const char* before;
        const char* start;
        const char* after;
        const char* ext;
        const char* first;
        const char* second;
    };
    // The width is the typed length, a leading space included: " 7" is two characters and gives
    // 07, then 08. Text that is no number, here "abc", counts from 0 at its own width, so 000 and
    // 001. With "-1" the padding zero goes before the sign, giving 0-1, and the next number, 0,
    // becomes 00.
    const Case cases[] = {
        {"", "1", "", "jpg", "1.jpg", "2.jpg"},
        {"pic", "01", "_x", "JPG", "pic01_x.JPG", "pic02_x.JPG"},
        {"", " 7", "", "png", "07.png", "08.png"},
        {"v", "abc", "", "txt", "v000.txt", "v001.txt"},
        {"写真", "0001", "", "jpeg", "写真0001.jpeg", "写真0002.jpeg"},
        {"n", "-1", "", "log", "n0-1.log", "n00.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // A new folder for each row, so that names made by one row cannot be taken, or counted, in
        // the next.
        MemoryFileOperations local;
        local.write("x", "X");
        local.write("y", "Y");
        JpgRequest in;
        in.folder = local.folder();
        // The old names have no extension, so the one in the expected names can come from the box
        // alone.
        in.selectedNames = {"x", "y"};
        in.parts.textBefore = c.before;
        in.startText = c.start;
        in.parts.textAfter = c.after;
        in.parts.extension = c.ext;
        in.keepOldFiles = false;
        MessageLog log;
        engine::runPass(in, local, log, [] {});
        EXPECT_EQ(local.contents(), (Contents{{c.first, "X"}, {c.second, "Y"}}));
        EXPECT_EQ(log.shown, std::vector<Shown>{kFinished});
    }
}

TEST_F(PassTest, MissingInputIsReportedInOrderAndTouchesNothing) {
    struct Case {
        bool anySelected;
        const char* start;
        const char* ext;
        const char* message;
    };
    // Rows with more than one input missing fix the order of the checks: selection first, then
    // start value, then extension. With nothing selected and both boxes empty, the selection
    // message is the one shown.
    const Case cases[] = {
        {false, "1", "jpg", engine::messages::kNoFileSelected},
        {false, "", "", engine::messages::kNoFileSelected},
        {true, "", "jpg", engine::messages::kNoStartValue},
        {true, "", "", engine::messages::kNoStartValue},
        {true, "1", "", engine::messages::kNoExtension},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.anySelected) {
            select({1});
        } else {
            select({});
        }
        inputs.startText = c.start;
        inputs.parts.extension = c.ext;
        inputs.keepOldFiles = false;
        // The rows share one fixture, so the message of the row before would still be in the log.
        // Changes, look-ups and refreshes are not reset and must stay at 0 over the whole loop.
        messages.shown.clear();
        run();
        EXPECT_EQ(messages.shown, (std::vector<Shown>{{c.message, engine::messages::kErrorTitle,
                                                       MessageStyle::Warning}}));
        EXPECT_EQ(files.changes(), Changes{});
        // The input is judged before the folder is even looked at, not merely before it is
        // changed.
        EXPECT_EQ(files.lookUps(), 0);
        EXPECT_EQ(refreshes, 0);
    }
}

TEST_F(PassTest, StartValueOutOfRangeFailsBeforeAnyFileIsTouched) {
    select({0, 1});
    // Above 32767, the highest number the pass gives out. Here no file can be numbered, so nothing
    // is done; a start of exactly 32767 is different, as the first file still gets its name before
    // the pass fails.
    inputs.startText = "40000";
    inputs.keepOldFiles = false;
    run();
    expectFailedBeforeAnything();
}

// A request over `listed` (name and bytes, in list order, all selected), keep not ticked, run
// on its own in-memory folder.
struct Listed {
    MemoryFileOperations files;
    JpgRequest inputs;
    // Holds the messages and the refresh count of the last run() and means nothing before it.
    PassRun result;

    // The order of the pairs is the order of numbering. Changes to inputs and extra files must
    // come after construction and before run().
    explicit Listed(const std::vector<std::pair<std::string, std::string>>& listed) {
        inputs.folder = files.folder();
        for (const auto& [name, bytes] : listed) {
            files.write(name, bytes);
            inputs.selectedNames.push_back(name);
        }
        // The default is ticked, so a test that wants copies sets this back to true before run().
        inputs.keepOldFiles = false;
    }
    void run() { result = testing_support::runPass(inputs, files); }
};

// Every new name is worked out and checked before the first file is touched.
TEST(PassPlan, ATakenNameFailsBeforeAnyFileIsTouched) {
    // In the last two rows the name is held by a selected file, which does not help since that
    // file stays. With keep ticked, nothing gives up its old name. With start 32767, a.jpg would
    // get 32767.jpg, whose present holder would need 32768, is past the limit and so is not
    // renamed.
    struct Case {
        const char* what;
        bool keep;
        std::vector<std::pair<std::string, std::string>> listed;
        Contents others;  ///< not selected
        const char* start = "1";
    };
    // The listed files are numbered 1.jpg, 2.jpg, … unless told; the last new name is taken.
    const Case cases[] = {
        {"by an unselected file", false, {{"a.jpg", "A"}, {"b.jpg", "B"}}, {{"2.jpg", "old"}}},
        {"by a folder", false, {{"a.jpg", "A"}, {"b.jpg", "B"}}, {{"2.jpg", kFolderMark}}},
        {"by a link", false, {{"a.jpg", "A"}}, {{"1.jpg", kLinkMark + std::string("a.jpg")}}},
        {"by a selected file that stays, keep ticked",
         true,
         {{"a.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "two"}},
         {}},
        {"by a selected file beyond 32767, which stays",
         false,
         {{"a.jpg", "A"}, {"32767.jpg", "max"}},
         {},
         "32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listed pass(c.listed);
        pass.inputs.keepOldFiles = c.keep;
        pass.inputs.startText = c.start;
        // The value tells what to create: the folder mark alone, the link mark followed by the
        // link's target, or else plain bytes. For the link row the mark is cut off and the target
        // a.jpg is left.
        for (const auto& [name, what] : c.others) {
            if (what == kFolderMark) {
                pass.files.makeFolder(name);
            } else if (what.starts_with(kLinkMark)) {
                pass.files.makeLink(name, what.substr(std::string(kLinkMark).size()));
            } else {
                pass.files.write(name, what);
            }
        }
        // Taken after the extra files, folders and links are in place, so it is the state the pass
        // itself finds.
        const Contents before = pass.files.contents();
        pass.run();
        // In the first row 1.jpg is free and a.jpg could have moved, yet it stays too, because
        // b.jpg's name 2.jpg is taken.
        EXPECT_EQ(pass.files.changes(), Changes{});
        EXPECT_EQ(pass.files.contents(), before);
        EXPECT_TRUE(pass.result.failed());
    }
}

TEST(PassPlan, ANewNameThatCannotBeMadeFailsBeforeAnyFileIsTouched) {
    // A separator, a step to the parent folder, a name longer than the 255 bytes common file
    // systems allow, and an embedded NUL. The last needs its length of 5 spelled out: built from
    // the literal alone, the string would end at the NUL and be the harmless "nul".
    for (const std::string& before : {std::string("sub/"), std::string("../"),
                                      std::string(300, 'n'), std::string("nul\0x", 5)}) {
        // The text itself would be unreadable in a failure report; the lengths 4, 3, 300 and 5
        // tell the rows apart.
        SCOPED_TRACE(before.size());
        Listed pass({{"a.jpg", "A"}, {"b.jpg", "B"}});
        pass.inputs.parts.textBefore = before;
        pass.run();
        EXPECT_EQ(pass.files.changes(), Changes{});
        EXPECT_TRUE(pass.result.failed());
    }
}

// Own names need nothing; names the pass frees itself are used once they are free: a chain from
// its free end, a cycle through one temporary name. The numbers are always those of list order,
// and past 32767 the files numbered up to it are done, in the order their chain needs, before
// the pass fails.
TEST(PassPlan, RenamesAreOrderedSoThatEveryNameIsFreeWhenUsed) {
    // The waiting name of 10.jpg, the file listed first in the cycles below.
    const std::string park = kTemporary + "10.jpg";
    // The file at position i of listed is to get start + i; changes is compared in order, after by
    // name. The two flags are filled by position, so a row that sets finishes must also give keep.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> listed;
        const char* start;
        Changes changes;
        Contents after;
        bool keep = false;
        bool finishes = true;
    };
    // Moving up from 0, 1, 2, just 3.jpg is free, so 2.jpg goes first and frees its name for
    // 1.jpg. In the cycle 10.jpg wants 9.jpg and 9.jpg wants 10.jpg, so neither can start until
    // one is parked. In the last row z.jpg would need 32768: y moves to 32767, x to 32766, z stays
    // and the pass fails.
    const Case cases[] = {
        {"every file under its own name",
         {{"1.jpg", "a"}, {"2.jpg", "b"}},
         "1",
         {},
         {{"1.jpg", "a"}, {"2.jpg", "b"}}},
        {"keep ticked, a file under its own name",
         {{"1.jpg", "a"}, {"b.jpg", "b"}},
         "1",
         {"copy b.jpg 2.jpg"},
         {{"1.jpg", "a"}, {"b.jpg", "b"}, {"2.jpg", "b"}},
         true},
        {"numbers moving down run in list order",
         {{"1.jpg", "a"}, {"2.jpg", "b"}, {"3.jpg", "c"}},
         "0",
         {"move 1.jpg 0.jpg", "move 2.jpg 1.jpg", "move 3.jpg 2.jpg"},
         {{"0.jpg", "a"}, {"1.jpg", "b"}, {"2.jpg", "c"}}},
        {"numbers moving up run from the free end",
         {{"0.jpg", "a"}, {"1.jpg", "b"}, {"2.jpg", "c"}},
         "1",
         {"move 2.jpg 3.jpg", "move 1.jpg 2.jpg", "move 0.jpg 1.jpg"},
         {{"1.jpg", "a"}, {"2.jpg", "b"}, {"3.jpg", "c"}}},
        {"a gap closed: the files before it stay",
         {{"1.jpg", "a"}, {"2.jpg", "b"}, {"4.jpg", "d"}, {"5.jpg", "e"}},
         "1",
         {"move 4.jpg 3.jpg", "move 5.jpg 4.jpg"},
         {{"1.jpg", "a"}, {"2.jpg", "b"}, {"3.jpg", "d"}, {"4.jpg", "e"}}},
        {"10 before 9 in list order: a cycle",
         {{"10.jpg", "ten"}, {"9.jpg", "nine"}},
         "9",
         {"move 10.jpg " + park, "move 9.jpg 10.jpg", "move " + park + " 9.jpg"},
         {{"9.jpg", "ten"}, {"10.jpg", "nine"}}},
        {"a cycle, then a file after it",
         {{"10.jpg", "ten"}, {"9.jpg", "nine"}, {"x.jpg", "x"}},
         "9",
         {"move 10.jpg " + park, "move 9.jpg 10.jpg", "move " + park + " 9.jpg",
          "move x.jpg 11.jpg"},
         {{"9.jpg", "ten"}, {"10.jpg", "nine"}, {"11.jpg", "x"}}},
        {"the first of two gets 32767",
         {{"a.jpg", "A"}, {"b.jpg", "B"}},
         "32767",
         {"move a.jpg 32767.jpg"},
         {{"32767.jpg", "A"}, {"b.jpg", "B"}},
         false,
         false},
        {"the only file gets 32767",
         {{"a.jpg", "A"}},
         "32767",
         {"move a.jpg 32767.jpg"},
         {{"32767.jpg", "A"}},
         false,
         false},
        {"32767 at the end of a chain",
         {{"32765.jpg", "x"}, {"32766.jpg", "y"}, {"z.jpg", "z"}},
         "32766",
         {"move 32766.jpg 32767.jpg", "move 32765.jpg 32766.jpg"},
         {{"32766.jpg", "x"}, {"32767.jpg", "y"}, {"z.jpg", "z"}},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listed pass(c.listed);
        pass.inputs.startText = c.start;
        pass.inputs.keepOldFiles = c.keep;
        pass.run();
        EXPECT_EQ(pass.files.changes(), c.changes);
        EXPECT_EQ(pass.files.contents(), c.after);
        // A row without any change still counts as finished: files already under their own names
        // are a success, not an error.
        EXPECT_TRUE(c.finishes ? pass.result.finished() : pass.result.failed());
    }
}

// The same cycle as 10 before 9 above, but with its first choice of waiting name in use by a file
// that is not selected and has to survive.
TEST(PassPlan, ATemporaryNameAlreadyTakenIsPassedOver) {
    Listed pass({{"10.jpg", "ten"}, {"9.jpg", "nine"}});
    pass.files.write(kTemporary + "10.jpg", "someone's");
    pass.inputs.startText = "9";
    pass.run();
    // The second choice has a 2 inserted before the last character of the prefix, at index size()
    // - 1, not at its end. The copy is needed because insert() changes the string it is called on.
    const std::string second =
        std::string(kTemporary).insert(kTemporary.size() - 1, "2") + "10.jpg";
    EXPECT_EQ(pass.files.changes(),
              (Changes{"move 10.jpg " + second, "move 9.jpg 10.jpg", "move " + second + " 9.jpg"}));
    EXPECT_EQ(
        pass.files.contents(),
        (Contents{{"9.jpg", "ten"}, {"10.jpg", "nine"}, {kTemporary + "10.jpg", "someone's"}}));
    EXPECT_TRUE(pass.result.finished());
}

// A failure at any change of a renumbering leaves every file whole under its old or its new
// name: a chain stops where it is, a cycle goes back to its old names, no temporary is left.
TEST(PassFailure, AtEveryChangeNothingIsLostAndNoTemporaryIsLeft) {
    // Within a row the bytes differ from file to file, since the checks below recognise a file by
    // its bytes and not by its name.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> listed;
        const char* start;
    };
    // A whole pass makes 4 changes for the chain, 3 for the cycle of two (park, move, unpark) and
    // 5 for the last row (park, two moves, unpark, then x.jpg to 12.jpg). Each of these is made to
    // fail in turn.
    const Case cases[] = {
        {"a chain", {{"0.jpg", "a"}, {"1.jpg", "b"}, {"2.jpg", "c"}, {"3.jpg", "d"}}, "1"},
        {"a cycle of two", {{"10.jpg", "ten"}, {"9.jpg", "nine"}}, "9"},
        {"a cycle of three and a file after it",
         {{"10.jpg", "ten"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}, {"x.jpg", "x"}},
         "9"},
    };
    for (const Case& c : cases) {
        // The undisturbed pass gives both the number of changes to fail and the new name of each
        // file. If it did not finish, the loop would cover too few positions, hence the assertion.
        Listed whole(c.listed);
        whole.inputs.startText = c.start;
        whole.run();
        ASSERT_TRUE(whole.result.finished());
        const int changes = static_cast<int>(whole.files.changes().size());
        for (int failing = 0; failing < changes; ++failing) {
            SCOPED_TRACE(std::string(c.what) + ", change " + std::to_string(failing) + " fails");
            // One error with a message of its own and one with the general message: the folder
            // must come out right whichever it is.
            for (const int error : {engine::kDeviceUnavailable, engine::kDiskFull}) {
                Listed pass(c.listed);
                pass.inputs.startText = c.start;
                pass.files.failChange(failing, error);
                pass.run();
                EXPECT_EQ(pass.result.shown, std::vector<Shown>{error == engine::kDeviceUnavailable
                                                                    ? kDeviceUnavailable
                                                                    : kFailed});
                // The list shows the folder as the pass left it.
                EXPECT_EQ(pass.result.refreshes, 1);
                // Each file's bytes once, under its old name or the one the whole pass gave it.
                const Contents after = pass.files.contents();
                // The names the files would have had, against which a file that was already moved
                // is checked.
                const Contents done = whole.files.contents();
                // A leftover temporary or a second copy would make this too large, a lost file too
                // small.
                EXPECT_EQ(after.size(), c.listed.size());
                for (const auto& [name, bytes] : c.listed) {
                    // Ends at 0 if the file was lost and at 2 if it exists under two names.
                    int found = 0;
                    for (const auto& [afterName, afterBytes] : after) {
                        if (afterBytes == bytes) {
                            ++found;
                            // contains() comes first, as at() throws for a name the finished pass
                            // does not have.
                            const bool asNew =
                                done.contains(afterName) && done.at(afterName) == bytes;
                            EXPECT_TRUE(afterName == name || asNew)
                                << bytes << " is under " << afterName;
                        }
                    }
                    EXPECT_EQ(found, 1) << bytes;
                }
            }
        }
    }
}

TEST(PassFailure, ACycleThatFailsGoesBackInReverse) {
    const std::string park = kTemporary + "10.jpg";
    Listed pass({{"10.jpg", "ten"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}});
    pass.inputs.startText = "9";
    // Changes count from 0: the park is 0, 11.jpg to 10.jpg is 1, and 9.jpg to 11.jpg is the one
    // that fails. The later changes work again, which the way back depends on.
    pass.files.failChange(2, engine::kDiskFull);  // the second move after the park
    pass.run();
    // The failed move is listed too, though it did nothing. The newest completed move is taken
    // back first: "eleven" has to leave 10.jpg before the parked file can return to that name.
    EXPECT_EQ(pass.files.changes(),
              (Changes{"move 10.jpg " + park, "move 11.jpg 10.jpg", "move 9.jpg 11.jpg",
                       "move 10.jpg 11.jpg", "move " + park + " 10.jpg"}));
    EXPECT_EQ(pass.files.contents(),
              (Contents{{"10.jpg", "ten"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}}));
    EXPECT_TRUE(pass.result.failed());
}

// Another program may take a name between the plan and its use: the no-replace move refuses it,
// and the pass stops there like any failure.
TEST(PassFailure, ANameTakenAfterThePlanStopsThePassThere) {
    Listed pass({{"0.jpg", "a"}, {"1.jpg", "b"}, {"x.jpg", "x"}});
    pass.inputs.startText = "1";
    // Called just before a change is carried out, with its index from 0. The chain takes 0 and 1,
    // so 2 is x.jpg going to 3.jpg, a name that was free when the plan was checked.
    pass.files.beforeChange = [&pass](int change) {
        if (change == 2) {
            pass.files.write("3.jpg", "someone's");
        }
    };
    pass.run();
    // The refused move is listed, and the other program's bytes survive it. The chain completed
    // before it is not taken back.
    EXPECT_EQ(pass.files.changes(),
              (Changes{"move 1.jpg 2.jpg", "move 0.jpg 1.jpg", "move x.jpg 3.jpg"}));
    EXPECT_EQ(pass.files.contents(),
              (Contents{{"1.jpg", "a"}, {"2.jpg", "b"}, {"3.jpg", "someone's"}, {"x.jpg", "x"}}));
    EXPECT_TRUE(pass.result.failed());
}

// A read-only old file takes the literal order: its copy is made, its delete refuses, and the
// files after it are not touched.
TEST(PassFailure, ReadOnlyOldFileIsCopiedButNotDeleted) {
    // b.jpg is left out here because it must be written read-only; the selection is then set again
    // to put it between the other two.
    Listed pass({{"a.jpg", "A"}, {"c.jpg", "C"}});
    pass.files.writeReadOnly("b.jpg", "B");
    pass.inputs.selectedNames = {"a.jpg", "b.jpg", "c.jpg"};
    pass.run();
    // The list records what was asked for, so b.jpg appears as a move although it ended as a copy.
    // Here that copy stays at 2.jpg, unlike in a chain or a cycle, and a.jpg keeps its new name.
    EXPECT_EQ(pass.files.changes(), (Changes{"move a.jpg 1.jpg", "move b.jpg 2.jpg"}));
    EXPECT_EQ(pass.files.contents(),
              (Contents{{"1.jpg", "A"}, {"2.jpg", "B"}, {"b.jpg", "B"}, {"c.jpg", "C"}}));
    EXPECT_TRUE(pass.result.failed());
}

// A read-only file inside a chain or a cycle is copied and then refuses its delete: that copy is
// removed again before anything else, so that files done keep their new names, the others are
// under their old names alone, and no temporary is left.
TEST(PassFailure, AReadOnlyFileInAChainOrCycleLeavesNoCopyBehind) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> listed;
        const char* readOnly;
        const char* start;
        Contents after;
        Changes changes;
    };
    const std::string park = kTemporary + "10.jpg";
    // In the second row the copy of 11.jpg sits under 10.jpg, so it must be removed before the
    // parked file can come back to that name. In the chain 3.jpg has already become 4.jpg and
    // keeps it; the copy of 2.jpg is removed, and 1.jpg is not tried, as its new name is still in
    // use.
    const Case cases[] = {
        {"parked by a cycle",
         {{"10.jpg", "ten"}, {"9.jpg", "nine"}},
         "10.jpg",
         "9",
         {{"10.jpg", "ten"}, {"9.jpg", "nine"}},
         {"move 10.jpg " + park, "remove " + park}},
        {"moved inside a cycle",
         {{"10.jpg", "ten"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}},
         "11.jpg",
         "9",
         {{"10.jpg", "ten"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}},
         {"move 10.jpg " + park, "move 11.jpg 10.jpg", "remove 10.jpg",
          "move " + park + " 10.jpg"}},
        {"in the middle of a chain",
         {{"1.jpg", "one"}, {"2.jpg", "two"}, {"3.jpg", "three"}},
         "2.jpg",
         "2",
         {{"1.jpg", "one"}, {"2.jpg", "two"}, {"4.jpg", "three"}},
         {"move 3.jpg 4.jpg", "move 2.jpg 3.jpg", "remove 3.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listed pass(c.listed);
        const std::string bytes = pass.files.contents().at(c.readOnly);
        // Writes the same bytes under the same name, now read-only. The selection is untouched, so
        // the file keeps its place and its number.
        pass.files.writeReadOnly(c.readOnly, bytes);
        pass.inputs.startText = c.start;
        pass.run();
        EXPECT_EQ(pass.files.changes(), c.changes);
        EXPECT_EQ(pass.files.contents(), c.after);
        EXPECT_TRUE(pass.result.failed());
    }
}

TEST(PassFailure, AFailingChangeShowsTheMessageOfItsKind) {
    struct Case {
        int errorNumber;
        Shown message;
    };
    const Case cases[] = {
        {engine::kDeviceUnavailable, kDeviceUnavailable},
        {engine::kDiskFull, kFailed},
        {engine::kPermissionDenied, kFailed},
    };
    // The message depends on the error and not on whether files are copied or moved.
    for (const bool keep : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.errorNumber);
            Listed pass({{"x", "X"}, {"y", "Y"}});
            pass.inputs.keepOldFiles = keep;
            // Index 1 is the change for y, so x is already done and its result must stay.
            pass.files.failChange(1, c.errorNumber);
            pass.run();
            // With keep ticked the finished first file exists twice, as x and 1.jpg; otherwise as
            // 1.jpg alone. y is unchanged either way.
            EXPECT_EQ(pass.files.contents(),
                      keep ? (Contents{{"1.jpg", "X"}, {"x", "X"}, {"y", "Y"}})
                           : (Contents{{"1.jpg", "X"}, {"y", "Y"}}));
            EXPECT_EQ(pass.result.shown, std::vector<Shown>{c.message});
            // The list shows the folder as the pass left it.
            EXPECT_EQ(pass.result.refreshes, 1);
        }
    }
}

// However the pass ends, every change it asked for is durable before its message shows; a flush
// that fails is the pass's failure, unless an earlier failure stopped it.
TEST(PassEnd, EveryChangeIsDurableBeforeTheClosingMessage) {
    struct AtMessage : engine::MessageSink {
        explicit AtMessage(const MemoryFileOperations& f) : files(f) {}
        void showMessage(const std::string& text, const std::string& title,
                         MessageStyle style) override {
            shown.push_back({text, title, style});
            durable.push_back(files.changesMadeDurable() ==
                              static_cast<int>(files.changes().size()));
        }
        const MemoryFileOperations& files;
        std::vector<Shown> shown;
        std::vector<bool> durable;
    };
    // Cancel pressed during the second file's change: two files done before it takes effect
    // (the message tells copies from new names, which the cancel test checks).
    const Shown cancelled{"", engine::messages::kErrorTitle, MessageStyle::Warning};
    struct Case {
        const char* what;
        int failingChange;  ///< -1: none
        int errorNumber;
        bool cancelAfterFirst;
        int flushError;  ///< 0: the flush works
        Shown message;
        int changes;
    };
    const Case cases[] = {
        {"finished", -1, 0, false, 0, kFinished, 3},
        {"failed on the way", 1, engine::kDiskFull, false, 0, kFailed, 2},
        {"cancelled", -1, 0, true, 0, cancelled, 2},
        {"the flush failed", -1, 0, false, engine::kDeviceUnavailable, kDeviceUnavailable, 3},
        {"failed, then the flush", 1, engine::kDiskFull, false, engine::kDeviceUnavailable, kFailed,
         2},
    };
    for (const bool keep : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", keep ticked" : ", keep not ticked"));
            MemoryFileOperations files;
            JpgRequest inputs;
            inputs.folder = files.folder();
            for (const char* name : {"a", "b", "c"}) {
                files.write(name, name);
                inputs.selectedNames.push_back(name);
            }
            inputs.keepOldFiles = keep;
            if (c.failingChange >= 0) {
                files.failChange(c.failingChange, c.errorNumber);
            }
            if (c.flushError != 0) {
                files.failMakingDurable(c.flushError);
            }
            engine::PassProgress progress;
            files.beforeChange = [&](int change) {
                if (c.cancelAfterFirst && change == 1) {
                    progress.cancel();
                }
            };
            AtMessage messages(files);
            int refreshes = 0;
            const auto countRefresh = [&] { ++refreshes; };
            engine::runPass(inputs, files, messages, countRefresh, &progress);
            Shown expected = c.message;
            if (c.cancelAfterFirst) {
                expected.text = engine::messages::cancelledText(2, keep);
            }
            EXPECT_EQ(messages.shown, std::vector<Shown>{expected});
            EXPECT_EQ(files.changes().size(), static_cast<std::size_t>(c.changes));
            EXPECT_EQ(messages.durable, std::vector<bool>{c.flushError == 0});
            // Every case touched a file: the list shows the folder as the pass left it.
            EXPECT_EQ(refreshes, 1);
            EXPECT_TRUE(c.message != kFinished || progress.flushing())
                << "the progress tells of the flush";
        }
    }
}

// Controls that cannot be read, or a refresh that throws, are a failure of the pass like any
// other: it is reported and never escapes.
TEST_F(PassTest, AnyFailureIsReportedAndNeverEscapes) {
    // The function that reads the controls runs inside the pass, so what it throws is caught
    // there. The return type is written out because a body that just throws would be deduced to
    // return void.
    EXPECT_NO_THROW(engine::runPass([]() -> engine::PassRequest { throw std::bad_alloc(); }, files,
                                    messages, [] {}));
    EXPECT_NO_THROW(engine::runPass(
        []() -> engine::PassRequest {
            throw engine::PlatformError(engine::kDeviceUnavailable, "gone");
        },
        files, messages, [] {}));
    // One message for each call, in order: an exception without a kind of its own gives the
    // general message, a PlatformError the one for its error number.
    EXPECT_EQ(messages.shown, (std::vector<Shown>{kFailed, kDeviceUnavailable}));
    EXPECT_EQ(files.changes(), Changes{});

    messages.shown.clear();
    select({0});
    // The copy is already made when the refresh throws, yet the single message is the failure and
    // not the finish, so the refresh comes before the closing message.
    EXPECT_NO_THROW(
        engine::runPass(inputs, files, messages, [] { throw std::runtime_error("refresh"); }));
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
}

// The window takes no input while a pass runs, so the pass reads the controls once, up front.
TEST_F(PassTest, TheRequestIsReadOnce) {
    // Three files, so that reading the request once per file would show as 3 and not as 1.
    select({0, 1, 2});
    int reads = 0;
    engine::runPass(
        [&] {
            ++reads;
            return engine::PassRequest(inputs);
        },
        files, messages, [] {});
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
    EXPECT_EQ(reads, 1);
}

TEST_F(PassTest, NameThatIsNotUtf8IsRenamedByteForByte) {
    // The byte 0xFF cannot occur in UTF-8, and 0xE9 would need two continuation bytes after it. A
    // hex escape runs on as long as hex digits follow; the dot ends the last one.
    const std::string odd = "caf\xe9\xff.jpg";
    files.write(odd, "latin-1");
    inputs.selectedNames = {odd};
    inputs.parts.textBefore = "pic";
    inputs.keepOldFiles = false;
    run();
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
    // The old name must come back with the same bytes; a replaced or dropped byte would name a
    // file that does not exist.
    EXPECT_EQ(files.changes(), Changes{"move " + odd + " pic1.jpg"});
}

// On a real folder: the platform's own refusal to delete a read-only file reaches the pass.
TEST(PassOnARealFolder, ReadOnlyOldFileIsCopiedButNotDeleted) {
    TempFolder folder;
    JpgRequest inputs;
    inputs.folder = folder.path();
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        folder.write(name, std::string(1, static_cast<char>(name[0] - 'a' + 'A')));
        inputs.selectedNames.push_back(name);
    }
    inputs.keepOldFiles = false;
    // Still readable, so the copy can be made. On POSIX the right to delete comes from the folder
    // and not from the file's mode, so the refusal has to come from PosixFileOperations. If chmod
    // failed, b.jpg would simply be moved, hence the assertion.
    ASSERT_EQ(::chmod(folder.pathOf("b.jpg").c_str(), 0444), 0);
    platform::PosixFileOperations files;
    MessageLog messages;
    int refreshes = 0;
    engine::runPass(inputs, files, messages, [&] { ++refreshes; });
    // The same end state as in the in-memory test of this name: a.jpg moved, b.jpg under both
    // names, c.jpg not reached.
    EXPECT_EQ(folder.contents(),
              (Contents{{"1.jpg", "A"}, {"2.jpg", "B"}, {"b.jpg", "B"}, {"c.jpg", "C"}}));
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
