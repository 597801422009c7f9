// SPDX-License-Identifier: GPL-3.0-or-later
// A pass the user cancels: it stops before the next file as a failure would (files done keep
// their new names, later ones are untouched, a cycle is put back whole), then refreshes the file
// list and says it was stopped, in a message of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/pass.h"
#include "engine/pass_progress.h"
#include "tests/support/memory_file_operations.h"
#include "tests/support/pass_fixture.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::MemoryFileOperations;
using testing_support::MessageLog;
using testing_support::Shown;

// The message of a pass stopped with `done` files handled, under their new names or, with the
// old files kept, copied to them; spelt out here so that a wrong count or sentence shows.
Shown cancelled(int done, bool keep) {
    std::string text = "作業が中止されました。\n";
    if (keep) {
        text += done == 0 ? "新しい名前のコピーは一つも作っていません。"
                          : "中止までに" + std::to_string(done) +
                                "個のファイルのコピーを新しい名前で作りました。"
                                "元のファイルはそのまま残っています。";
    } else {
        text += done == 0 ? "どのファイルも新しい名前になっていません。"
                          : "中止までに処理した" + std::to_string(done) +
                                "個のファイルは新しい名前になっています。";
    }
    return {text, engine::messages::kErrorTitle, engine::MessageStyle::Warning};
}

struct Outcome {
    std::vector<Shown> shown;
    int refreshes = 0;
    int filesDone = 0;
    int total = 0;
};

// Runs the pass over `inputs`, the user pressing Cancel while change `cancelAt` is made.
Outcome runCancelled(const JpgRequest& inputs, MemoryFileOperations& files, int cancelAt) {
    engine::PassProgress progress;
    files.beforeChange = [&](int change) {
        if (change == cancelAt) {
            progress.cancel();
        }
    };
    Outcome outcome;
    MessageLog log;
    const auto countRefresh = [&] { ++outcome.refreshes; };
    engine::runPass(inputs, files, log, countRefresh, &progress);
    outcome.shown = log.shown;
    outcome.filesDone = progress.filesDone();
    outcome.total = progress.total();
    return outcome;
}

// Four photos, all selected, to be numbered n1.jpg onwards.
JpgRequest fourPhotos(MemoryFileOperations& files, bool keep) {
    JpgRequest inputs;
    inputs.folder = files.folder();
    inputs.selectedNames = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (const std::string& name : inputs.selectedNames) {
        files.write(name, "photo " + name);
    }
    inputs.parts.textBefore = std::string(1, 'n');
    inputs.keepOldFiles = keep;
    return inputs;
}

TEST(CancelledPass, StopsBeforeTheNextFileAndSaysSo) {
    struct Case {
        bool keep;
        int cancelAt;
    };
    for (const Case& c : {Case{true, 0}, Case{true, 2}, Case{false, 1}, Case{false, 2}}) {
        SCOPED_TRACE(std::string(c.keep ? "keep ticked" : "keep not ticked") +
                     ", cancelled in change " + std::to_string(c.cancelAt));
        MemoryFileOperations files;
        const JpgRequest inputs = fourPhotos(files, c.keep);
        const Contents before = files.contents();
        const Outcome outcome = runCancelled(inputs, files, c.cancelAt);

        // The change under way is finished: a pass stops only between files.
        const int done = c.cancelAt + 1;
        Contents expected = before;
        for (int i = 0; i < done; ++i) {
            const std::string& old = inputs.selectedNames[static_cast<std::size_t>(i)];
            std::string renamed = std::to_string(i + 1);
            renamed.insert(0, 1, 'n');
            renamed += ".jpg";
            expected[renamed] = before.at(old);
            if (!c.keep) {
                expected.erase(old);
            }
        }
        EXPECT_EQ(files.contents(), expected);
        EXPECT_EQ(static_cast<int>(files.changes().size()), done);
        EXPECT_EQ(outcome.shown, std::vector<Shown>{cancelled(done, c.keep)});
        EXPECT_EQ(outcome.refreshes, 1);
        EXPECT_EQ(outcome.filesDone, done);
        EXPECT_EQ(outcome.total, 4);
    }
}

// Two photos swapping names take a temporary name; a cancel while the first is parked there
// puts it back under its old name, as a failure there would, and the message says that no file
// has a new name.
TEST(CancelledPass, PutsACycleBackWhole) {
    MemoryFileOperations files;
    JpgRequest inputs;
    inputs.folder = files.folder();
    files.write("2.jpg", "the first photo");
    files.write("1.jpg", "the second photo");
    inputs.selectedNames = {"2.jpg", "1.jpg"};
    inputs.keepOldFiles = false;
    const Contents before = files.contents();

    const Outcome outcome = runCancelled(inputs, files, 0);

    EXPECT_EQ(files.contents(), before);
    EXPECT_GT(files.changes().size(), 1u) << "the parked photo was not moved back";
    EXPECT_EQ(outcome.shown, std::vector<Shown>{cancelled(0, false)});
    EXPECT_EQ(outcome.refreshes, 1);
}

// A cancel that comes once the last file is done changes nothing: the pass has finished.
TEST(CancelledPass, AfterTheLastFileFinishes) {
    MemoryFileOperations files;
    const JpgRequest inputs = fourPhotos(files, true);
    const Outcome outcome = runCancelled(inputs, files, 3);
    EXPECT_EQ(outcome.shown, std::vector<Shown>{testing_support::kFinished});
    EXPECT_EQ(outcome.filesDone, 4);
}

}  // namespace

// The progress ends whole however the files were handled, a cycle's parked file included, and
// moves through the files as they are done.
TEST(PassProgressWeight, EndsWholeAndGrowsFileByFile) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep ticked" : "keep not ticked");
        MemoryFileOperations files;
        JpgRequest inputs;
        inputs.folder = files.folder();
        // Keep not ticked, 2.jpg and 1.jpg swap names and big.jpg goes to 3.jpg; keep ticked, the
        // three are copied to 5.jpg onwards.
        files.write("2.jpg", "first");
        files.write("1.jpg", "second");
        files.write("big.jpg", std::string(1000, 'b'));
        inputs.selectedNames = {"2.jpg", "1.jpg", "big.jpg"};
        inputs.keepOldFiles = keep;
        inputs.startText = keep ? "5" : "1";
        engine::PassProgress progress;
        std::vector<double> seen;
        files.beforeChange = [&](int) { seen.push_back(progress.fractionDone()); };
        MessageLog log;
        engine::runPass(inputs, files, log, testing_support::noRefresh, &progress);
        EXPECT_EQ(log.shown, std::vector<Shown>{testing_support::kFinished});
        EXPECT_DOUBLE_EQ(progress.fractionDone(), 1.0);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_LT(seen.back(), 1.0);
    }
}
