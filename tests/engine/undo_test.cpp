// SPDX-License-Identifier: GPL-3.0-or-later
// 元に戻す over an in-memory folder: every kind of pass taken back, and what it does with files
// changed, names taken and steps never made.
#include "engine/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/pass.h"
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

const Shown kUndone{engine::undo_messages::kUndone, engine::messages::kFinishedTitle,
                    engine::MessageStyle::Plain};

struct Folder {
    MemoryFileOperations files;
    JpgRequest inputs;
    MessageLog log;
    MemoryRecordStore store;
    engine::PassJournal journal{store};
    int refreshes = 0;

    Folder(const std::vector<std::pair<std::string, std::string>>& listed, const char* start,
           bool keep) {
        inputs.folder = files.folder();
        for (const auto& [name, bytes] : listed) {
            files.write(name, bytes);
            inputs.selectedNames.push_back(name);
        }
        inputs.startText = start;
        inputs.keepOldFiles = keep;
    }
    void pass() {
        engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
    }
    engine::UndoPlan plan() { return engine::planUndo(*journal.lastPass(), files); }
    void undo(const engine::UndoPlan& plan, engine::PassProgress* progress = nullptr) {
        log.shown.clear();
        const auto countRefresh = [this] { ++refreshes; };
        engine::runUndo(plan, files, log, countRefresh, progress, journal);
    }
};

struct Kind {
    const char* what;
    std::vector<std::pair<std::string, std::string>> listed;
    const char* start;
    bool keep;
    int files;               ///< that the undo touches
    bool foldsCase = false;  ///< the folder's file system (FAT, exFAT)
};

const Kind kKinds[] = {
    {"keep ticked", {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}}, "1", true, 3},
    {"keep not ticked", {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}}, "1", false, 3},
    {"a chain", {{"1.jpg", "one"}, {"2.jpg", "two"}, {"3.jpg", "three"}}, "2", false, 3},
    {"a cycle and a file after it",
     {{"10.jpg", "ten"}, {"11.jpg", "eleven"}, {"9.jpg", "nine"}, {"x.jpg", "x"}},
     "9",
     false,
     4},
    {"files that keep their names", {{"1.jpg", "one"}, {"b.jpg", "B"}}, "1", false, 1},
    {"names changed only in letter case on a card",
     {{"1.JPG", "one"}, {"2.JPG", "two"}},
     "1",
     false,
     2,
     true},
};

// After each kind of pass the folder is exactly as before it, the file list refreshed, and there
// is nothing left to take back; so too where the drive was mounted again in between and every
// file has a new device and inode number (sshfs).
TEST(Undo, EveryKindOfPassIsTakenBackExactly) {
    for (const Kind& kind : kKinds) {
        for (const bool mountedAgain : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (mountedAgain ? ", mounted again" : ""));
            Folder folder(kind.listed, kind.start, kind.keep);
            folder.files.foldsCase = kind.foldsCase;
            const Contents before = folder.files.contents();
            folder.pass();
            ASSERT_EQ(folder.log.shown, std::vector<Shown>{testing_support::kFinished});
            ASSERT_NE(folder.files.contents(), before);
            if (mountedAgain) {
                folder.files.mountAgain();
            }
            const engine::UndoPlan plan = folder.plan();
            EXPECT_EQ(plan.files, kind.files);
            folder.undo(plan);
            EXPECT_EQ(folder.files.contents(), before);
            EXPECT_EQ(folder.log.shown, std::vector<Shown>{kUndone});
            EXPECT_EQ(folder.refreshes, 1);
            EXPECT_FALSE(folder.journal.lastPass().has_value()) << "one level only";
            ASSERT_TRUE(folder.store.text.has_value());
            const auto record = engine::parseRecord(*folder.store.text);
            ASSERT_TRUE(record.has_value());
            EXPECT_EQ(record->kind, engine::PassRecord::Kind::kUndo);
            EXPECT_TRUE(record->finished);
        }
    }
}

// A pass stopped by a failure at any change is taken back to exactly the folder before it.
TEST(Undo, APassThatFailedPartWayIsTakenBackToWhereItBegan) {
    for (const Kind& kind : kKinds) {
        Folder whole(kind.listed, kind.start, kind.keep);
        whole.pass();
        const int changes = static_cast<int>(whole.files.changes().size());
        for (int failing = 0; failing < changes; ++failing) {
            SCOPED_TRACE(std::string(kind.what) + ", change " + std::to_string(failing) + " fails");
            Folder folder(kind.listed, kind.start, kind.keep);
            const Contents before = folder.files.contents();
            folder.files.failChange(failing);
            folder.pass();
            ASSERT_TRUE(folder.journal.lastPass().has_value());
            folder.undo(folder.plan());
            EXPECT_EQ(folder.files.contents(), before);
        }
    }
}

// A copy edited since the pass, a moved file edited since, and a copy whose original was
// removed stay where they are, named in the closing message; the others are taken back.
TEST(Undo, FilesChangedSinceThePassAreLeftAndNamed) {
    struct Case {
        const char* what;
        bool keep;
        std::function<void(MemoryFileOperations&)> change;
        Contents after;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"a copy edited",
         true,
         [](MemoryFileOperations& files) { files.edit("2.jpg", "B, retouched"); },
         {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}, {"2.jpg", "B, retouched"}},
         {"2.jpg"}},
        {"a copy whose original was removed",
         true,
         [](MemoryFileOperations& files) { files.remove("b.jpg"); },
         {{"a.jpg", "A"}, {"c.jpg", "C"}, {"2.jpg", "B"}},
         {"2.jpg"}},
        {"a moved file edited",
         false,
         [](MemoryFileOperations& files) { files.edit("3.jpg", "C, retouched"); },
         {{"a.jpg", "A"}, {"b.jpg", "B"}, {"3.jpg", "C, retouched"}},
         {"3.jpg"}},
        {"a moved file replaced",
         false,
         [](MemoryFileOperations& files) { files.write("1.jpg", "another A"); },
         {{"1.jpg", "another A"}, {"b.jpg", "B"}, {"c.jpg", "C"}},
         {"1.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder({{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}}, "1", c.keep);
        folder.pass();
        c.change(folder.files);
        folder.undo(folder.plan());
        EXPECT_EQ(folder.files.contents(), c.after);
        std::string text = engine::undoneMessage(c.named);
        EXPECT_EQ(folder.log.shown, (std::vector<Shown>{{text, engine::messages::kFinishedTitle,
                                                         engine::MessageStyle::Plain}}));
        EXPECT_NE(text.find(c.named.front()), std::string::npos);
    }
}

// An old name taken since the pass stops the undo before it touches anything, and says which.
TEST(Undo, AnOldNameTakenSinceStopsItWithNothingTouched) {
    for (const Kind& kind : kKinds) {
        if (kind.keep) {
            continue;  // a copy's removal needs no name
        }
        SCOPED_TRACE(kind.what);
        Folder folder(kind.listed, kind.start, kind.keep);
        folder.pass();
        // The old name of the last file in the list, which no other file of the pass has taken.
        const std::string old = kind.listed.back().first;
        if (folder.files.contents().contains(old)) {
            continue;
        }
        folder.files.write(old, "someone's");
        const std::size_t changes = folder.files.changes().size();
        try {
            folder.plan();
            ADD_FAILURE() << "no refusal";
        } catch (const engine::OldNameTaken& taken) {
            EXPECT_EQ(taken.name(), old);
        }
        EXPECT_EQ(folder.files.changes().size(), changes);
    }
}

// Cancel stops the undo before its next file; the files done are back, the others stay, and the
// undo is over all the same.
TEST(Undo, CancelStopsItBeforeTheNextFile) {
    Folder folder({{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}}, "1", false);
    folder.pass();
    engine::PassProgress progress;
    folder.files.beforeChange = [&](int change) {
        if (change == 4) {  // the undo's second move
            progress.cancel();
        }
    };
    folder.undo(folder.plan(), &progress);
    EXPECT_EQ(folder.files.contents(), (Contents{{"1.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}}));
    EXPECT_EQ(folder.log.shown,
              (std::vector<Shown>{{engine::undo_messages::kCancelled, engine::messages::kErrorTitle,
                                   engine::MessageStyle::Warning}}));
    EXPECT_FALSE(folder.journal.lastPass().has_value());
}

}  // namespace
