// SPDX-License-Identifier: GPL-3.0-or-later
// A pass cut short by a crash in the middle of one of its copies, put right from its record over
// an in-memory folder: the copy cut short under its new name goes with either answer, and so do
// the hidden copies the record names; nothing else of anyone's does.
#include "engine/crash_recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/pass.h"
#include "engine/rename_plan.h"
#include "engine/undo.h"
#include "engine/undo_messages.h"
#include "tests/support/memory_file_operations.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::MemoryFileOperations;
using testing_support::MemoryRecordStore;
using testing_support::MessageLog;
using testing_support::Shown;

enum class Answer { kUndo, kLeaveAsIs };

struct Kind {
    const char* what;
    std::vector<std::pair<std::string, std::string>> listed;
    const char* start;
    bool keep;
};

const Kind kKinds[] = {
    {"keep ticked", {{"a.jpg", "AAAA"}, {"b.jpg", "BBBBBB"}, {"c.jpg", "CCCC"}}, "1", true},
    {"keep not ticked", {{"a.jpg", "AAAA"}, {"b.jpg", "BBBBBB"}, {"c.jpg", "CCCC"}}, "1", false},
    {"a chain", {{"1.jpg", "one!"}, {"2.jpg", "two!!!"}, {"3.jpg", "three!"}}, "2", false},
    {"a cycle", {{"10.jpg", "ten!"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}}, "9", false},
};

// Numbers `kind`'s files in `files`, keeping the record in `journal`.
Contents numberFiles(const Kind& kind, MemoryFileOperations& files, engine::PassJournal& journal) {
    JpgRequest inputs;
    inputs.folder = files.folder();
    for (const auto& [name, bytes] : kind.listed) {
        files.write(name, bytes);
        inputs.selectedNames.push_back(name);
    }
    inputs.startText = kind.start;
    inputs.keepOldFiles = kind.keep;
    const Contents before = files.contents();
    MessageLog log;
    engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
    return before;
}

int changesOf(const Kind& kind) {
    MemoryFileOperations files;
    MemoryRecordStore store;
    engine::PassJournal journal(store);
    numberFiles(kind, files, journal);
    return static_cast<int>(files.changes().size());
}

// The folder as a crash in the middle of change `change` of the pass left it, where the file
// system writes a copy straight into its new name: the changes before it made, half of the
// copy's bytes under the new name, and the record of the pass as it was written.
struct CutShort {
    MemoryFileOperations files;
    Contents before;
    engine::PassRecord record;
    engine::PassRecord::Step step;  ///< the one cut short

    CutShort(const Kind& kind, int change) {
        MemoryFileOperations running;
        MemoryRecordStore store;
        engine::PassJournal journal(store);
        std::optional<std::string> recorded;
        running.beforeChange = [&](int number) {
            if (number == change) {
                files = running;
                recorded = store.text;
            }
        };
        before = numberFiles(kind, running, journal);
        files.beforeChange = nullptr;
        record = engine::parseRecord(recorded.value()).value();
        step = record.steps.at(static_cast<std::size_t>(change));
        files.write(step.to, files.contents().at(step.from).substr(0, step.file.size / 2));
    }
    int changes() const { return static_cast<int>(files.changes().size()); }
};

// Puts the folder right as the program does at its next start; returns the undo's own record.
engine::PassRecord putRight(MemoryFileOperations& files, const engine::PassRecord& record,
                            Answer answer, MessageLog& log) {
    const engine::PassOutcome pass = engine::outcomeOf(record);
    EXPECT_TRUE(engine::folderHoldsThePass(pass, files));
    const engine::UndoPlan plan = answer == Answer::kUndo ? engine::planUndo(pass, files)
                                                          : engine::planLeaveAsIs(pass, files);
    MemoryRecordStore store;
    engine::PassJournal journal(store);
    EXPECT_TRUE(engine::runUndo(plan, files, log, testing_support::noRefresh, nullptr, journal));
    return *engine::parseRecord(*store.text);
}

// Every file of `before` whole under one name or, kept, under its old name and maybe a copy's,
// and nothing else but whole files.
void expectEveryFileWhole(const Contents& before, const Contents& after, bool keep) {
    std::multiset<std::string> wanted;
    for (const auto& [name, bytes] : before) {
        wanted.insert(bytes);
        if (keep) {
            EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name;
        }
    }
    std::multiset<std::string> found;
    for (const auto& [name, bytes] : after) {
        EXPECT_FALSE(name.starts_with(engine::kTemporaryPrefix)) << name;
        EXPECT_TRUE(wanted.contains(bytes)) << name << " holds a file of its own";
        found.insert(bytes);
    }
    if (!keep) {
        EXPECT_EQ(found, wanted);
    }
}

// Whatever change of whichever kind of pass a crash cuts short, 元に戻す gives back the folder
// before the pass and そのまま leaves every file whole under one name, the copy cut short gone
// either way, and with it the hidden copies under the record's prefix, but no one else's.
TEST(CutShortCopy, GoesWithEitherAnswerAndSoDoTheHiddenCopies) {
    for (const Kind& kind : kKinds) {
        const int changes = changesOf(kind);
        ASSERT_GE(changes, 3);
        for (int change = 0; change < changes; ++change) {
            for (const Answer answer : {Answer::kUndo, Answer::kLeaveAsIs}) {
                SCOPED_TRACE(std::string(kind.what) + ", cut short in change " +
                             std::to_string(change) +
                             (answer == Answer::kUndo ? ", 元に戻す" : ", そのまま"));
                CutShort crash(kind, change);
                ASSERT_EQ(crash.record.hiddenPrefix, ".~tests");
                crash.files.write(".~tests00001", "half a copy");
                crash.files.write(".~tests00002", "");
                crash.files.makeFolder(".~tests00003");
                crash.files.write(".~other00001", "another pass's");
                crash.files.hiddenPrefix = ".~undone";
                const int changesBefore = crash.changes();

                MessageLog log;
                const engine::PassRecord undoRecord =
                    putRight(crash.files, crash.record, answer, log);

                Contents after = crash.files.contents();
                EXPECT_EQ(after.erase(".~tests00003"), 1u) << "a folder is never a copy";
                EXPECT_EQ(after.erase(".~other00001"), 1u) << "another pass's copy stays";
                if (answer == Answer::kUndo) {
                    EXPECT_EQ(after, crash.before);
                } else {
                    expectEveryFileWhole(crash.before, after, kind.keep);
                }
                const std::vector<std::string> made(crash.files.changes().begin() + changesBefore,
                                                    crash.files.changes().end());
                EXPECT_EQ(std::count(made.begin(), made.end(), "leftovers .~tests"), 1);
                EXPECT_EQ(std::count(made.begin(), made.end(), "remove partial " + crash.step.to),
                          1);
                EXPECT_EQ(undoRecord.hiddenPrefix, ".~undone") << "the undo's own prefix";
                EXPECT_EQ(log.shown.size(), 1u);
                EXPECT_EQ(log.shown.front().text.find(engine::undo_messages::kLeftAlone),
                          std::string::npos);
            }
        }
    }
}

// What stands under a new name is removed only when it can be nothing but the copy cut short.
TEST(CutShortCopy, AnythingElseUnderTheNameStays) {
    struct Case {
        const char* what;
        const Kind& kind;
        int change;
        std::function<void(MemoryFileOperations&)> then;
        std::string stays;  ///< the name that keeps what it holds
        bool named;         ///< in the closing message of both answers
    };
    const Case cases[] = {
        {"bytes the original does not hold", kKinds[0], 1,
         [](MemoryFileOperations& f) { f.write("2.jpg", "BBx"); }, "2.jpg", true},
        {"the original changed since", kKinds[0], 1,
         [](MemoryFileOperations& f) { f.edit("b.jpg", "BBBBBB, retouched"); }, "2.jpg", false},
        {"the original gone", kKinds[1], 1, [](MemoryFileOperations& f) { f.remove("b.jpg"); },
         "2.jpg", false},
        // 3.jpg → 4.jpg not made, and 3.jpg saved anew with two bytes of 2.jpg: it is another
        // program's file, never the copy of 2.jpg that the next step would make there.
        {"a name whose file of the pass has not moved on", kKinds[2], 1,
         [](MemoryFileOperations& f) {
             f.remove("4.jpg");
             f.write("3.jpg", "tw");
         },
         "3.jpg", false},
    };
    for (const Case& c : cases) {
        for (const Answer answer : {Answer::kUndo, Answer::kLeaveAsIs}) {
            SCOPED_TRACE(std::string(c.what) +
                         (answer == Answer::kUndo ? ", 元に戻す" : ", そのまま"));
            CutShort crash(c.kind, c.change);
            c.then(crash.files);
            const std::string held = crash.files.contents().at(c.stays);

            MessageLog log;
            const engine::PassOutcome pass = engine::outcomeOf(crash.record);
            MemoryRecordStore store;
            engine::PassJournal journal(store);
            try {
                const engine::UndoPlan plan = answer == Answer::kUndo
                                                  ? engine::planUndo(pass, crash.files)
                                                  : engine::planLeaveAsIs(pass, crash.files);
                engine::runUndo(plan, crash.files, log, testing_support::noRefresh, nullptr,
                                journal);
            } catch (const engine::OldNameTaken&) {
                // Taken by the file that stays: nothing touched.
            }

            ASSERT_TRUE(crash.files.contents().contains(c.stays));
            EXPECT_EQ(crash.files.contents().at(c.stays), held);
            if (c.named) {
                ASSERT_EQ(log.shown.size(), 1u);
                EXPECT_NE(log.shown.front().text.find(c.stays), std::string::npos)
                    << log.shown.front().text;
            }
        }
    }
}

// Ctrl+Z after a pass that ran to its end takes no file for a copy cut short: a copy the user
// cut down since is a file changed since, left and named.
TEST(CutShortCopy, IsNoneAfterAPassThatRanToItsEnd) {
    MemoryFileOperations files;
    JpgRequest inputs;
    inputs.folder = files.folder();
    files.write("a.jpg", "AAAA");
    inputs.selectedNames = {"a.jpg"};
    MemoryRecordStore store;
    engine::PassJournal journal(store);
    MessageLog log;
    engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
    files.write("1.jpg", "AA");
    log.shown.clear();

    const engine::UndoPlan plan = engine::planUndo(*journal.lastPass(), files);
    EXPECT_TRUE(plan.hiddenPrefix.empty());
    engine::runUndo(plan, files, log, testing_support::noRefresh, nullptr, journal);

    EXPECT_EQ(files.contents(), (Contents{{"a.jpg", "AAAA"}, {"1.jpg", "AA"}}));
    EXPECT_EQ(log.shown, (std::vector<Shown>{{engine::undoneMessage({"1.jpg"}),
                                              engine::messages::kFinishedTitle,
                                              engine::MessageStyle::Plain}}));
}

}  // namespace
