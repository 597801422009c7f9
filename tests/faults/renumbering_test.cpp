// SPDX-License-Identifier: GPL-3.0-or-later
// Numbering files that are numbered already, on real folders: new names that other selected
// files hold now are used once those files have moved on, anything else taken stops the pass
// before it touches a file, and a failure part way loses nothing and leaves no temporary.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/number_text.h"
#include "engine/platform_error.h"
#include "engine/rename_plan.h"
#include "platform/posix_file_operations.h"
#include "tests/faults/modes.h"
#include "tests/faults/whole_files.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watched_file_operations.h"

namespace {

using faults::Mode;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::runPass;
using testing_support::TempFolder;
using Names = std::vector<std::string>;

// `prefix` + the number text of first … first + count − 1 at `width` + ".jpg", skipping `gaps`.
Names numberedNames(const std::string& prefix, int first, int count, int width,
                    const std::vector<int>& gaps = {}) {
    Names names;
    for (int number = first; number < first + count; ++number) {
        if (std::find(gaps.begin(), gaps.end(), number) == gaps.end()) {
            names.push_back(prefix + engine::numberText(number, width) + ".jpg");
        }
    }
    return names;
}

// The files of `listed`, each holding "photo " and its old name, listed in that order (the
// file list's order) and all selected; `others` are in the folder too, not listed.
struct Renumbering {
    TempFolder folder;
    JpgRequest inputs;
    Contents before;

    Renumbering(const Names& listed, const std::string& start, const Contents& others = {}) {
        inputs.folder = folder.path();
        for (const std::string& name : listed) {
            before[name] = "photo " + name;
            folder.write(name, before[name]);
            inputs.selectedNames.push_back(name);
        }
        for (const auto& [name, bytes] : others) {
            before[name] = bytes;
            folder.write(name, bytes);
        }
        inputs.startText = start;
        inputs.keepOldFiles = false;
    }
    // The k-th listed file under the k-th of `newNames`, beside the others.
    Contents renamedTo(const Names& newNames) const {
        Contents expected = before;
        for (const std::string& name : inputs.selectedNames) {
            expected.erase(name);
        }
        for (std::size_t k = 0; k < newNames.size(); ++k) {
            expected[newNames[k]] = before.at(inputs.selectedNames[k]);
        }
        return expected;
    }
    faults::Renames renames(const Names& newNames) const {
        faults::Renames renames;
        for (std::size_t k = 0; k < newNames.size(); ++k) {
            renames[inputs.selectedNames[k]] = newNames[k];
        }
        return renames;
    }
};

TEST(Renumbering, NumberedFilesAreNumberedAgainInListOrder) {
    const Names forty = numberedNames("京都", 1, 40, 3);
    const Names thirtySeven = numberedNames("京都", 1, 40, 3, {5, 17, 33});
    const Names fromZero = numberedNames("京都", 0, 40, 3);
    // The order a file list shows: 1, 10, 11, 12, 2, … 9.
    Names unpadded = numberedNames("", 1, 12, 1);
    std::sort(unpadded.begin(), unpadded.end());
    struct Case {
        const char* what;
        Names listed;
        const char* before;
        const char* start;
        Names newNames;
    };
    const Case cases[] = {
        {"forty less three, numbered 001 to 037 again", thirtySeven, "京都", "001",
         numberedNames("京都", 1, 37, 3)},
        {"001 … 040 from 000: every name moves down by one", forty, "京都", "000", fromZero},
        {"000 … 039 from 001: every name moves up by one", fromZero, "京都", "001", forty},
        {"10 listed before 9, numbered from 9: the two swap",
         {"10.jpg", "9.jpg"},
         "",
         "9",
         {"9.jpg", "10.jpg"}},
        {"1 … 12 unpadded, listed 1, 10, 11, 12, 2 …: cycles", unpadded, "", "1",
         numberedNames("", 1, 12, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renumbering renumbering(c.listed, c.start);
        renumbering.inputs.parts.textBefore = c.before;
        platform::PosixFileOperations files;

        EXPECT_TRUE(runPass(renumbering.inputs, files).finished());

        EXPECT_EQ(renumbering.folder.contents(), renumbering.renamedTo(c.newNames));
    }
}

TEST(Renumbering, ATakenNameStopsThePassBeforeAnyFileIsTouched) {
    struct Case {
        const char* what;
        Names listed;
        Contents others;
        bool keep;
        const char* start;
    };
    const Case cases[] = {
        {"moving up into an unselected file",
         numberedNames("", 1, 5, 1),
         {{"6.jpg", "other"}},
         false,
         "2"},
        {"keep ticked, into a selected file that stays", {"2.jpg", "a.jpg"}, {}, true, "1"},
        {"keep ticked, the same renumbering up by one", numberedNames("", 1, 5, 1), {}, true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renumbering renumbering(c.listed, c.start, c.others);
        renumbering.inputs.keepOldFiles = c.keep;
        platform::PosixFileOperations files;

        EXPECT_TRUE(runPass(renumbering.inputs, files).failed());

        EXPECT_EQ(renumbering.folder.contents(), renumbering.before);
    }
}

TEST(Renumbering, KeepTickedLeavesAFileUnderItsOwnNewNameAlone) {
    Renumbering renumbering({"1.jpg", "2.jpg", "a.jpg"}, "1");
    renumbering.inputs.keepOldFiles = true;
    platform::PosixFileOperations files;

    EXPECT_TRUE(runPass(renumbering.inputs, files).finished());

    Contents expected = renumbering.before;
    expected["3.jpg"] = expected.at("a.jpg");
    EXPECT_EQ(renumbering.folder.contents(), expected);
}

TEST(Renumbering, OverflowAfterAChainKeepsTheFilesNumberedUpTo32767) {
    Renumbering renumbering({"32765.jpg", "32766.jpg", "z.jpg"}, "32766");
    platform::PosixFileOperations files;

    EXPECT_TRUE(runPass(renumbering.inputs, files).failed());

    Contents expected = renumbering.renamedTo({"32766.jpg", "32767.jpg"});
    expected["z.jpg"] = renumbering.before.at("z.jpg");
    EXPECT_EQ(renumbering.folder.contents(), expected);
}

// Old files that take the literal copy, flush and delete are part of the same order: a copy is
// made only into a name already freed, and never replaces anything.
TEST(Renumbering, TheLiteralOrderTakesPartInTheChain) {
    const Names names = numberedNames("", 0, 8, 1);
    const Names moved = numberedNames("", 1, 8, 1);
    {
        SCOPED_TRACE("old files with other hard links");
        Renumbering renumbering(names, "1");
        TempFolder links;
        faults::prepare(Mode::kMoveLinked, renumbering.inputs, links.path());
        platform::PosixFileOperations files;
        EXPECT_TRUE(runPass(renumbering.inputs, files).finished());
        EXPECT_EQ(renumbering.folder.contents(), renumbering.renamedTo(moved));
        EXPECT_EQ(links.contents(), renumbering.before) << "the other links' files changed";
    }
    {
        SCOPED_TRACE("a read-only file in the middle of the chain");
        Renumbering renumbering(names, "1");
        ASSERT_EQ(::chmod(renumbering.folder.pathOf("4.jpg").c_str(), 0444), 0);
        platform::PosixFileOperations files;
        EXPECT_TRUE(runPass(renumbering.inputs, files).failed());
        // The chain runs from 7 down: 7, 6, 5 moved; 4 copied, its delete refused and the copy
        // removed again; 3 … 0 untouched.
        Contents expected = renumbering.before;
        for (const char* name : {"7.jpg", "6.jpg", "5.jpg"}) {
            expected.erase(name);
        }
        expected["8.jpg"] = renumbering.before.at("7.jpg");
        expected["7.jpg"] = renumbering.before.at("6.jpg");
        expected["6.jpg"] = renumbering.before.at("5.jpg");
        EXPECT_EQ(renumbering.folder.contents(), expected);
    }
}

// The real file operations with a failure injected into change number `failing` (copies and
// moves, from 0), as a device that goes away there would; counts the changes asked for.
class FailingAt final : public testing_support::WatchedFileOperations {
public:
    std::optional<int> failing;
    int changes = 0;

private:
    void beforeChange() override {
        if (failing == changes++) {
            throw engine::PlatformError(engine::kDeviceUnavailable, "injected");
        }
    }
};

TEST(Renumbering, AFailureMidChainOrMidCycleLosesNothingAndLeavesNoTemporary) {
    Names unpadded = numberedNames("", 1, 12, 1);
    std::sort(unpadded.begin(), unpadded.end());
    struct Case {
        const char* what;
        Names listed;
        const char* start;
        Names newNames;
    };
    const Case cases[] = {
        {"a chain", numberedNames("", 0, 6, 1), "1", numberedNames("", 1, 6, 1)},
        {"cycles", unpadded, "1", numberedNames("", 1, 12, 1)},
    };
    for (const Case& c : cases) {
        int changes = 0;
        {
            Renumbering whole(c.listed, c.start);
            FailingAt counting;
            ASSERT_TRUE(runPass(whole.inputs, counting).finished());
            changes = counting.changes;
        }
        for (int failing = 0; failing < changes; ++failing) {
            SCOPED_TRACE(std::string(c.what) + ", change " + std::to_string(failing) + " fails");
            Renumbering renumbering(c.listed, c.start);
            FailingAt files;
            files.failing = failing;

            const testing_support::PassRun run = runPass(renumbering.inputs, files);

            EXPECT_EQ(run.shown,
                      std::vector<testing_support::Shown>{testing_support::kDeviceUnavailable});
            const Contents after = renumbering.folder.contents();
            for (const std::string& problem : faults::wholenessProblems(
                     renumbering.before, renumbering.renames(c.newNames), after)) {
                ADD_FAILURE() << problem;
            }
            EXPECT_EQ(after.size(), renumbering.before.size());
        }
    }
}

}  // namespace
