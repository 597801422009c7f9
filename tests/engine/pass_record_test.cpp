// SPDX-License-Identifier: GPL-3.0-or-later
// The pass's record: its text, written before the first change and marked finished after the
// last, and what the journal remembers of the pass for its undo.
#include "engine/pass_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "engine/undo.h"
#include "engine/undo_plan.h"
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
// the finished mark is a word set in place, and a record so marked still passes its check.
TEST(PassRecordText, ReadsBackExactlyAndMarksFinishedInPlace) {
    const PassRecord record = sample();
    std::string text = engine::formatRecord(record);
    const auto read = engine::parseRecord(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(sameRecord(*read, record));
    EXPECT_FALSE(read->finished);

    const std::string mark = engine::kFinishedMark;
    text.replace(engine::kFinishedMarkOffset, mark.size(), mark);
    const auto finished = engine::parseRecord(text);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(finished->finished);
    PassRecord marked = record;
    marked.finished = true;
    EXPECT_EQ(text, engine::formatRecord(marked)) << "the mark is set where the format puts it";

    // A record from before records named the pass's hidden copies still reads, naming none.
    const auto older = engine::parseRecord(
        "ZURARIO-PASS 1 R\nkind pass\nfolder /p\nmode keep\nstep copy a 1.jpg 1 2 3 4 5\nend\n");
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->hiddenPrefix, "");
    EXPECT_EQ(older->steps.size(), 1u);
}

// A record cut short at any byte, or with any byte changed (the finished mark's too), is never
// taken for a record: not for the pass it was, nor for one that finished.
TEST(PassRecordText, ARecordCutShortOrChangedAnywhereIsNoRecord) {
    for (const bool finished : {false, true}) {
        PassRecord record = sample();
        record.finished = finished;
        const std::string text = engine::formatRecord(record);
        SCOPED_TRACE(finished ? "finished" : "not finished");
        for (std::size_t length = 0; length < text.size(); ++length) {
            EXPECT_FALSE(engine::parseRecord(text.substr(0, length)).has_value()) << length;
        }
        for (std::size_t at = 0; at < text.size(); ++at) {
            for (const unsigned char flip : {0x01, 0x04, 0x20, 0x80, 0xff}) {
                std::string changed = text;
                changed[at] = static_cast<char>(changed[at] ^ flip);
                EXPECT_FALSE(engine::parseRecord(changed).has_value())
                    << "byte " << at << " ^ " << int{flip};
            }
        }
        // A block overwritten, as a failing drive or another program leaves it.
        std::string overwritten = text;
        overwritten.replace(60, 40, std::string(40, '\0'));
        EXPECT_FALSE(engine::parseRecord(overwritten).has_value());
        EXPECT_FALSE(engine::parseRecord(text + "step move a b 1 2 3 4 5\n").has_value());
    }
    EXPECT_FALSE(engine::parseRecord("ZURARIO-PASS 3 open 4 00000000\nend\n").has_value());
}

// The folder a damaged record was about, as long as its line is whole: a name cut short could be
// another folder's.
TEST(PassRecordText, ADamagedRecordStillNamesItsFolderWhileThatLineReads) {
    const PassRecord record = sample();
    const std::string text = engine::formatRecord(record);
    const std::size_t line = text.find("\nfolder ");
    const std::size_t lineEnd = text.find('\n', line + 1);
    ASSERT_NE(lineEnd, std::string::npos);
    for (std::size_t length = 0; length < text.size(); ++length) {
        EXPECT_EQ(engine::folderNamedIn(text.substr(0, length)),
                  length > lineEnd ? std::optional(record.folder) : std::nullopt)
            << length;
    }
    EXPECT_EQ(engine::folderNamedIn("garbage\x01\x02"), std::nullopt);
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
        EXPECT_EQ(atFirstChange->hiddenPrefix, pass.files.hiddenPrefix);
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

// Where no record can be written, the question decides before anything is touched; where one
// can, nothing is asked.
TEST(PassJournal, ARunWithoutARecordGoesOnOnlyIfTheUserSaysSo) {
    struct Case {
        const char* what;
        bool recordFails;
        bool answer;
        int asked;
        bool runs;
    };
    for (const Case& c :
         {Case{"no record, いいえ", true, false, 1, false},
          Case{"no record, はい", true, true, 1, true}, Case{"a record", false, false, 0, true}}) {
        SCOPED_TRACE(c.what);
        JournalledPass pass(false);
        pass.store.failing = c.recordFails;
        int asked = 0;
        pass.journal.askWhenNoRecord([&](const engine::PlatformError& why) {
            EXPECT_EQ(why.number(), engine::kPermissionDenied);
            ++asked;
            return c.answer;
        });
        pass.runJournalled();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(pass.files.changes().empty(), !c.runs);
        EXPECT_EQ(pass.log.shown,
                  c.runs ? std::vector<testing_support::Shown>{testing_support::kFinished}
                         : std::vector<testing_support::Shown>{});
        EXPECT_EQ(pass.journal.lastPass().has_value(), c.runs);
    }
}

// The record is marked finished only once the run's commit succeeded, for a pass and for its
// undo alike: a commit that fails shows the failure, leaves the record as it was written, and
// the program's end keeps it for the next start.
TEST(PassJournal, ARunWhoseCommitFailsLeavesItsRecordForTheNextStart) {
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "the undo" : "the pass");
        JournalledPass pass(false);
        if (undo) {
            pass.runJournalled();
            ASSERT_TRUE(pass.journal.lastPass().has_value());
        }
        pass.files.failMakingDurable(engine::kDeviceUnavailable);
        MessageLog log;
        if (undo) {
            const engine::UndoPlan plan =
                engine::planInSession(pass.files, *pass.journal.lastPass());
            EXPECT_FALSE(engine::runUndo(plan, pass.files, log, testing_support::noRefresh, nullptr,
                                         pass.journal));
        } else {
            pass.runJournalled();
            log = pass.log;
        }
        EXPECT_EQ(log.shown,
                  std::vector<testing_support::Shown>{testing_support::kDeviceUnavailable});
        ASSERT_TRUE(pass.store.text.has_value());
        const std::optional<PassRecord> record = engine::parseRecord(*pass.store.text);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->kind, undo ? PassRecord::Kind::kUndo : PassRecord::Kind::kPass);
        EXPECT_FALSE(record->finished);
        if (!undo) {
            // Taken back in this run, it is taken back as the next start would: a copy cut
            // short looked for, and the hidden copies removed.
            ASSERT_TRUE(pass.journal.lastPass().has_value());
            EXPECT_TRUE(pass.journal.lastPass()->cutShort);
            EXPECT_EQ(engine::planInSession(pass.files, *pass.journal.lastPass()).hiddenPrefix,
                      pass.files.hiddenPrefix);
        }
        pass.journal.close();
        EXPECT_TRUE(pass.store.text.has_value()) << "removed at the program's end";
    }
}

}  // namespace
