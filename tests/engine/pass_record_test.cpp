// SPDX-License-Identifier: GPL-3.0-or-later
// The pass's record: its text, written before the first change and marked finished after the
// last, and what the journal remembers of the pass for its undo.
#include "engine/pass_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "tests/support/memory_file_operations.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"

namespace {

using engine::PassRecord;
using testing_support::JpgRequest;
using testing_support::MemoryFileOperations;
using testing_support::MemoryRecordStore;
using testing_support::MessageLog;
using Step = PassRecord::Step;

PassRecord sample() {
    PassRecord record;
    record.kind = PassRecord::Kind::kPass;
    record.folder = "/home/u/写真 2026/100%";
    record.keepOldFiles = false;
    record.hiddenPrefix = ".~k3x9q";
    record.steps = {
        {Step::Kind::kPark, "a b\nc.jpg", "ズラリオ作業中_a b\nc.jpg", {1, 2, 3, 4, 5}},
        {Step::Kind::kMove, std::string("\xff\x01%20", 4), "1.jpg", {9, 8, 0, -7, 6}},
        {Step::Kind::kUnpark, "ズラリオ作業中_a b\nc.jpg", "2.jpg", {1, 2, 3, 4, 5}},
        {Step::Kind::kCopy, "x", "y", {~0ULL, ~0ULL - 1, 1LL << 40, -1, 0}},
        {Step::Kind::kRemoveCopy, "y", "", {1, 1, 1, 1, 1}},
        {Step::Kind::kMoveBack, "1.jpg", "old", {2, 2, 2, 2, 2}},
    };
    return record;
}

bool sameRecord(const PassRecord& a, const PassRecord& b) {
    if (a.kind != b.kind || a.folder != b.folder || a.keepOldFiles != b.keepOldFiles ||
        a.hiddenPrefix != b.hiddenPrefix || a.finished != b.finished ||
        a.steps.size() != b.steps.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        if (a.steps[i].kind != b.steps[i].kind || a.steps[i].from != b.steps[i].from ||
            a.steps[i].to != b.steps[i].to || a.steps[i].file != b.steps[i].file) {
            return false;
        }
    }
    return true;
}

// Any name reads back byte for byte, line breaks, spaces, '%' and bytes that are not UTF-8 too;
// the finished mark is one byte set in place.
TEST(PassRecordText, ReadsBackExactlyAndMarksFinishedInPlace) {
    const PassRecord record = sample();
    std::string text = engine::formatRecord(record);
    const auto read = engine::parseRecord(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(sameRecord(*read, record));
    EXPECT_FALSE(read->finished);

    text.replace(engine::kFinishedMarkOffset, 1, engine::kFinishedMark);
    const auto finished = engine::parseRecord(text);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(finished->finished);

    // A record from before records named the pass's hidden copies still reads, naming none.
    const auto older = engine::parseRecord(
        "ZURARIO-PASS 1 R\nkind pass\nfolder /p\nmode keep\nstep copy a 1.jpg 1 2 3 4 5\nend\n");
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->hiddenPrefix, "");
    EXPECT_EQ(older->steps.size(), 1u);
}

// A save cut short at any byte is never taken for a record.
TEST(PassRecordText, ARecordCutShortAnywhereIsNoRecord) {
    const std::string text = engine::formatRecord(sample());
    for (std::size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(engine::parseRecord(text.substr(0, length)).has_value()) << length;
    }
    EXPECT_FALSE(engine::parseRecord("ZURARIO-PASS 2 R\nend\n").has_value());
}

struct JournalledPass {
    MemoryFileOperations files;
    JpgRequest inputs;
    MessageLog log;
    MemoryRecordStore store;
    engine::PassJournal journal{store};

    explicit JournalledPass(bool keep) {
        inputs.folder = files.folder();
        for (const char* name : {"10.jpg", "11.jpg", "9.jpg", "x.jpg"}) {
            files.write(name, std::string("photo ") + name);
            inputs.selectedNames.push_back(name);
        }
        inputs.startText = "9";
        inputs.keepOldFiles = keep;
        if (keep) {
            files.remove("9.jpg");
            inputs.selectedNames.erase(inputs.selectedNames.begin() + 2);
            inputs.startText = "20";
        }
    }
    void run() {
        engine::runPass(inputs, files, log, [] {});
    }
    void runJournalled() {
        engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
    }
};

// Before the first change the record holds the folder, the mode and every step of the plan with
// the identity of the file it will touch, and is not finished; after the pass it is finished.
TEST(PassJournal, TheRecordIsWrittenBeforeTheFirstChangeAndFinishedAfterTheLast) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep ticked" : "keep not ticked");
        JournalledPass pass(keep);
        std::optional<PassRecord> atFirstChange;
        std::vector<std::pair<std::string, engine::FileIdentity>> identities;
        for (const std::string& name : pass.inputs.selectedNames) {
            identities.emplace_back(name, *pass.files.identify(pass.files.folder(), name));
        }
        pass.files.beforeChange = [&](int change) {
            if (change == 0 && pass.store.text) {
                atFirstChange = engine::parseRecord(*pass.store.text);
            }
        };
        pass.runJournalled();
        ASSERT_TRUE(atFirstChange.has_value());
        EXPECT_FALSE(atFirstChange->finished);
        EXPECT_EQ(atFirstChange->folder, pass.files.folder());
        EXPECT_EQ(atFirstChange->keepOldFiles, keep);
        EXPECT_EQ(atFirstChange->hiddenPrefix, pass.files.hiddenNamePrefix());
        EXPECT_EQ(atFirstChange->steps.size(), pass.files.changes().size());
        for (const Step& step : atFirstChange->steps) {
            if (step.kind == Step::Kind::kUnpark) {
                continue;
            }
            bool found = false;
            for (const auto& [name, identity] : identities) {
                found = found || (name == step.from && identity == step.file);
            }
            EXPECT_TRUE(found) << step.from << " recorded without its identity";
        }
        ASSERT_TRUE(pass.store.text.has_value());
        EXPECT_TRUE(engine::parseRecord(*pass.store.text)->finished);
        EXPECT_EQ(pass.store.saves, 1);
        ASSERT_TRUE(pass.journal.lastPass().has_value());
        pass.journal.close();
        EXPECT_FALSE(pass.store.text.has_value());
    }
}

// A pass that changes nothing (stopped by its checks, or every file named already) replaces
// neither the record nor the pass to take back; a record that cannot be written stops nothing.
TEST(PassJournal, OnlyAPassThatChangesTheFolderReplacesTheLastOne) {
    JournalledPass pass(false);
    pass.runJournalled();
    ASSERT_TRUE(pass.journal.lastPass().has_value());
    const std::vector<engine::PlanStep> first = pass.journal.lastPass()->steps;

    pass.inputs.selectedNames = {"9.jpg", "10.jpg", "11.jpg", "12.jpg"};
    pass.runJournalled();  // every file has its name already
    pass.inputs.parts.extension.clear();
    pass.runJournalled();  // stopped by the checks
    EXPECT_EQ(pass.store.saves, 1);
    ASSERT_TRUE(pass.journal.lastPass().has_value());
    EXPECT_EQ(pass.journal.lastPass()->steps.size(), first.size());

    JournalledPass homeless(true);
    homeless.store.failing = true;
    homeless.runJournalled();
    EXPECT_EQ(homeless.log.shown, std::vector<testing_support::Shown>{testing_support::kFinished});
    EXPECT_TRUE(homeless.journal.lastPass().has_value());
}

}  // namespace
