// SPDX-License-Identifier: GPL-3.0-or-later
// The details of a failure message for each cause, as a real pass over a real folder (or, for
// a failing device, the in-memory one) carries it to the window: which file, its new name, and
// what stood in the way.
#include "windows/failure_details.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "engine/pass_progress.h"
#include "engine/platform_error.h"
#include "engine/rename_plan.h"
#include "platform/posix_file_operations.h"
#include "tests/support/memory_file_operations.h"
#include "tests/support/memory_record_store.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::JpgRequest;
using testing_support::TempFolder;

/// Keeps the details of the one failure the pass shows.
struct DetailsLog : testing_support::MessageLog {
    QString details;
    int failures = 0;
    void showFailure(const std::string& text, const std::string& title, engine::MessageStyle style,
                     int errorNumber, const engine::FailureCause& cause) override {
        showMessage(text, title, style);
        details = windows::failureDetails(errorNumber, cause);
        ++failures;
    }
};

struct Case {
    const char* what;
    /// Fills the folder and the inputs; the folder holds a.jpg, b.jpg and c.jpg, all selected,
    /// to be numbered 1.jpg onwards with the old files kept.
    std::function<void(TempFolder&, JpgRequest&)> arrange;
    std::vector<QString> shows;
};

const Case kCases[] = {
    {"a new name taken by a file not selected",
     [](TempFolder& folder, JpgRequest&) { folder.write("2.jpg", "other"); },
     {"b.jpg → 2.jpg", "選択されていないファイル"}},
    {"taken by a folder",
     [](TempFolder& folder, JpgRequest&) { folder.makeFolder("1.jpg"); },
     {"a.jpg → 1.jpg", "フォルダー"}},
    {"taken by a link whose target is gone",
     [](TempFolder& folder, JpgRequest&) { folder.makeLink("3.jpg", "gone.jpg"); },
     {"c.jpg → 3.jpg", "リンク先がない", "ファイルの一覧には出ません"}},
    {"taken by a selected file that stays, keep ticked",
     [](TempFolder& folder, JpgRequest& inputs) {
         folder.write("2.jpg", "two");
         inputs.selectedNames = {"a.jpg", "2.jpg", "b.jpg"};
         inputs.startText = "2";
     },
     {"a.jpg → 2.jpg", "古いファイルを残す"}},
    {"many taken: the first few and how many",
     [](TempFolder& folder, JpgRequest& inputs) {
         inputs.selectedNames.clear();
         for (int i = 0; i < 8; ++i) {
             const std::string old = std::string(1, static_cast<char>('k' + i)) + ".jpg";
             folder.write(old, old);
             folder.write(std::to_string(i + 1) + ".jpg", "taken");
             inputs.selectedNames.push_back(old);
         }
     },
     {"8個の新しい名前", "k.jpg → 1.jpg", "o.jpg → 5.jpg", "ほかに 3個"}},
    {"longer than the file system allows",
     [](TempFolder&, JpgRequest& inputs) { inputs.parts.textBefore = std::string(251, 'n'); },
     {"ファイル: a.jpg", "256 バイト", "255 バイトまで"}},
    {"a '/' in the box after the number",
     [](TempFolder&, JpgRequest& inputs) { inputs.parts.textAfter = "x/y"; },
     {"「番号の後」", "「/」"}},
    {"a pasted line break in the box before",
     [](TempFolder&, JpgRequest& inputs) { inputs.parts.textBefore = "p\nq"; },
     {"「番号の前」", "制御文字"}},
    {"a tab in the extension",
     [](TempFolder&, JpgRequest& inputs) { inputs.parts.extension = "jp\tg"; },
     {"「拡張子」", "制御文字"}},
    {"a name beginning with '.'",
     [](TempFolder&, JpgRequest& inputs) { inputs.parts.textBefore = "."; },
     {"「番号の前」", "「.」で始まって", "隠しファイル"}},
    {"a start value out of range",
     [](TempFolder&, JpgRequest& inputs) { inputs.startText = "99999"; },
     {"「99999」", "-32768 から 32767"}},
    {"the running number passing 32767",
     [](TempFolder&, JpgRequest& inputs) { inputs.startText = "32766"; },
     {"32767 番は b.jpg (新しい名前 32767.jpg)", "c.jpg から後"}},
    {"the folder gone while shown",
     [](TempFolder& folder, JpgRequest& inputs) { inputs.folder = folder.pathOf("gone"); },
     {"フォルダーが見つかりません"}},
};

TEST(FailureDetails, SayWhichFileAndWhatStoodInTheWay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        JpgRequest inputs;
        inputs.folder = folder.path();
        inputs.selectedNames = {"a.jpg", "b.jpg", "c.jpg"};
        for (const std::string& name : inputs.selectedNames) {
            folder.write(name, name);
        }
        c.arrange(folder, inputs);
        platform::PosixFileOperations files;
        DetailsLog log;
        engine::runPass(inputs, files, log, [] {});
        ASSERT_EQ(log.failures, 1);
        ASSERT_EQ(log.shown.size(), 1u);
        EXPECT_EQ(log.shown[0], testing_support::kFailed);
        for (const QString& part : c.shows) {
            EXPECT_TRUE(log.details.contains(part)) << "missing " << part.toStdString() << " in:\n"
                                                    << log.details.toStdString();
        }
    }
}

// A copy or move that fails on the way: the file it was, by its own names (a cycle's parked file
// too, never by its temporary name), and the device's trouble in words.
TEST(FailureDetails, NameTheFileWhoseChangeFailed) {
    struct ChangeCase {
        int errorNumber;
        int failingChange;
        QString file;
        QString why;
    };
    const ChangeCase cases[] = {
        {engine::kDiskFull, 1, "ファイル: 1.jpg\n新しい名前: 2.jpg", "ディスクの空きが足りません"},
        {engine::kPermissionDenied, 0, "ファイル: 2.jpg\n新しい名前: 1.jpg", "書き込めません"},
        {engine::kDeviceUnavailable, 2, "ファイル: 2.jpg\n新しい名前: 1.jpg", "ドライブの準備"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.errorNumber);
        testing_support::MemoryFileOperations files;
        JpgRequest inputs;
        inputs.folder = files.folder();
        // The two swap names through a temporary one.
        files.write("2.jpg", "first");
        files.write("1.jpg", "second");
        inputs.selectedNames = {"2.jpg", "1.jpg"};
        inputs.keepOldFiles = false;
        files.failChange(c.failingChange, c.errorNumber);
        DetailsLog log;
        engine::runPass(inputs, files, log, [] {});
        ASSERT_EQ(log.failures, 1);
        EXPECT_TRUE(log.details.startsWith(c.file)) << log.details.toStdString();
        EXPECT_TRUE(log.details.contains(c.why)) << log.details.toStdString();
        EXPECT_FALSE(log.details.contains(QString::fromUtf8(engine::kTemporaryPrefix)));
    }
}

// Whatever stops a pass part way, its details say what it had done and what takes it back, and
// whether its record stays for the next start because the drive went before it was all on the
// disk.
TEST(FailureDetails, SayWhatWasDoneAndWhatTakesItBack) {
    struct DoneCase {
        const char* what;
        bool keep;
        int failingChange;  ///< -1: Cancel while the third file is copied
        bool commitFails;
        std::vector<QString> shows;
    };
    const DoneCase cases[] = {
        {"a disk full at the third copy",
         true,
         2,
         false,
         {"2 個のファイルのコピーを作りました", "Ctrl+Z"}},
        {"a device gone at the third move",
         false,
         2,
         false,
         {"2 個のファイルが新しい名前になっています", "Ctrl+Z"}},
        {"a failure at the first copy", true, 0, false, {"コピーは一つも作っていません"}},
        {"cancelled during the third copy",
         true,
         -1,
         false,
         {"3 個のファイルのコピーを作りました", "Ctrl+Z"}},
        {"the drive gone before it was all on the disk",
         true,
         2,
         true,
         {"2 個のファイルのコピー", "次に起動したときに片付けます"}},
    };
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::MemoryFileOperations files;
        JpgRequest inputs;
        inputs.folder = files.folder();
        inputs.keepOldFiles = c.keep;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            files.write(name, name);
            inputs.selectedNames.push_back(name);
        }
        engine::PassProgress progress;
        if (c.failingChange >= 0) {
            files.failChange(c.failingChange,
                             c.commitFails ? engine::kDeviceUnavailable : engine::kDiskFull);
        } else {
            files.beforeChange = [&](int change) {
                if (change == 2) {
                    progress.cancel();
                }
            };
        }
        if (c.commitFails) {
            files.failMakingDurable(engine::kDeviceUnavailable);
        }
        testing_support::MemoryRecordStore store;
        engine::PassJournal journal(store);
        DetailsLog log;
        engine::runPass(inputs, files, log, testing_support::noRefresh, &progress, &journal);
        ASSERT_EQ(log.failures, 1);
        for (const QString& part : c.shows) {
            EXPECT_TRUE(log.details.contains(part)) << "missing " << part.toStdString() << " in:\n"
                                                    << log.details.toStdString();
        }
        EXPECT_EQ(log.details.contains(QStringLiteral("次に起動したとき")), c.commitFails)
            << log.details.toStdString();
    }
}

}  // namespace
