// SPDX-License-Identifier: GPL-3.0-or-later
// What an undo takes back of a pass whose files were touched since: a copy goes only while it
// holds nothing but its original's bytes, whatever its size and times say; a file gone from the
// folder is named apart from one changed or moved.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/crash_recovery.h"
#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "engine/pass_record.h"
#include "engine/undo.h"
#include "engine/undo_plan.h"
#include "platform/posix_file_operations.h"
#include "tests/support/file_systems.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::MessageLog;
using testing_support::patternBytes;
using testing_support::TempFolder;

// `name`'s times put back to `like`'s, as `touch -r` does.
void timesOf(const TempFolder& folder, const std::string& name, const std::string& like) {
    const struct stat st = folder.status(like);
    folder.setTimes(name, st.st_atim, st.st_mtim);
}

// Bytes written over the file in place, its size and times put back.
void editInPlace(const TempFolder& folder, const std::string& name, const std::string& like) {
    const int fd = ::open(folder.pathOf(name).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "USER EDIT", 9, 100), 9);
    ::close(fd);
    timesOf(folder, name, like);
}

struct Case {
    const char* what;
    bool keep;
    std::function<void(const TempFolder&)> after;  ///< acts on the folder after the pass
    std::vector<std::string> leftAlone;
    std::vector<std::string> gone;
};

// p1…p3.jpg numbered 1.jpg…3.jpg; every case leaves 1.jpg touched in its own way.
const Case kCases[] = {
    {"a copy edited in place, its size and times put back",
     true,
     [](const TempFolder& f) { editInPlace(f, "1.jpg", "p1.jpg"); },
     {"1.jpg"},
     {}},
    {"a copy replaced with another photo by cp -p",
     true,
     [](const TempFolder& f) {
         f.remove("1.jpg");
         f.write("1.jpg", patternBytes(5000) + "another photo");
         timesOf(f, "1.jpg", "p1.jpg");
     },
     {"1.jpg"},
     {}},
    {"a copy written over with its original's own bytes",
     true,
     [](const TempFolder& f) {
         testing_support::writeFile(f.pathOf("1.jpg"), f.read("p1.jpg"));
         timesOf(f, "1.jpg", "p1.jpg");
     },
     {},
     {}},
    {"a copy deleted since", true, [](const TempFolder& f) { f.remove("1.jpg"); }, {}, {}},
    {"a moved file deleted since",
     false,
     [](const TempFolder& f) { f.remove("1.jpg"); },
     {},
     {"1.jpg"}},
    {"a moved file replaced since",
     false,
     [](const TempFolder& f) {
         f.remove("1.jpg");
         f.write("1.jpg", "someone else's");
     },
     {"1.jpg"},
     {}},
};

TEST(UndoOfChangedFiles, TakesBackOnlyWhatIsStillThePasssAndNamesTheRest) {
    for (const Case& c : kCases) {
        for (const bool fromRecord : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromRecord ? ", at the next start" : ", Ctrl+Z"));
            TempFolder folder;
            JpgRequest inputs;
            inputs.folder = folder.path();
            inputs.keepOldFiles = c.keep;
            for (int i = 1; i <= 3; ++i) {
                const std::string name = "p" + std::to_string(i) + ".jpg";
                folder.write(name, patternBytes(4000 + 100 * static_cast<std::size_t>(i)));
                inputs.selectedNames.push_back(name);
            }
            const Contents before = folder.contents();
            platform::PosixFileOperations files;
            testing_support::MemoryRecordStore store;
            engine::PassJournal journal(store);
            MessageLog log;
            engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
            ASSERT_EQ(log.shown, std::vector<testing_support::Shown>{testing_support::kFinished});
            c.after(folder);
            const Contents touched = folder.contents();

            const engine::PassOutcome pass =
                fromRecord ? engine::outcomeOf(*engine::parseRecord(*store.text))
                           : *journal.lastPass();
            const engine::UndoPlan plan = engine::planInSession(files, pass);
            MessageLog undoLog;
            EXPECT_TRUE(engine::runUndo(plan, files, undoLog, testing_support::noRefresh, nullptr,
                                        journal));

            ASSERT_EQ(undoLog.shown.size(), 1U);
            EXPECT_EQ(undoLog.shown[0].text,
                      engine::undoneMessage(c.leftAlone, engine::undo_messages::kUndone, c.gone));
            // Everything goes back but 1.jpg, when it is named: it stays as it was found, and a
            // moved p1.jpg has nothing to go back from.
            Contents expected = before;
            if (!c.keep && (!c.leftAlone.empty() || !c.gone.empty())) {
                expected.erase("p1.jpg");
            }
            for (const std::string& name : c.leftAlone) {
                expected[name] = touched.at(name);
            }
            EXPECT_EQ(folder.contents(), expected);
        }
    }
}

}  // namespace
