// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/cut_short_pass.h"

#include <QMessageBox>
#include <QPushButton>
#include <optional>

#include "engine/crash_recovery.h"
#include "engine/messages.h"
#include "engine/undo.h"
#include "engine/undo_messages.h"
#include "platform/record_file.h"
#include "windows/pass/background_pass.h"
#include "windows/pass/undo_planning.h"
#include "windows/qt_message_box.h"

namespace windows {

namespace {

namespace um = engine::undo_messages;

// For display only: the bytes are decoded as UTF-8, and invalid ones become replacement
// characters, so the result must not be turned back into a path.
QString shown(const std::string& folder) {
    return QString::fromStdString(folder);
}

void warn(QWidget* window, const QString& text) {
    showMessageBox(window, text, QString::fromUtf8(engine::messages::kErrorTitle),
                   engine::MessageStyle::Warning);
}

// True when the folder was put right and the record may go.
bool putRight(const CutShortPassWindow& main, const engine::PassOutcome& pass,
              const CutShortQuestion& question, const FolderGoneQuestion& folderGone) {
    if (pass.steps.empty()) {
        return true;  // an undo that only removed copies, each at once: nothing is half done
    }
    // Comes before the window opens the folder or the user is asked about the pass. Only kForget
    // gives true and lets the record go; kAskAgain keeps it.
    if (!engine::folderHoldsThePass(pass, main.files)) {
        return folderGone(main.window, pass.folder) == FolderGoneAnswer::kForget;
    }
    main.openFolder(pass.folder);
    const CutShortWork work = pass.keepOldFiles ? CutShortWork::kCopies : CutShortWork::kNewNames;
    const CutShortAnswer answer = question(main.window, pass.folder, work);
    // An undo closes with the same text for both kinds of work. Leaving things alone depends on
    // keepOldFiles: true gives kLeftAsItIsCopies, false gives kLeftAsItIs.
    const char* closing = answer == CutShortAnswer::kUndo ? um::kUndoneEarlierRun
                          : work == CutShortWork::kCopies ? um::kLeftAsItIsCopies
                                                          : um::kLeftAsItIs;
    // Leaving as it is also needs a plan: both answers run through runUndo below and differ only
    // in the planner and the closing text.
    const std::optional<engine::UndoPlan> plan =
        planFor(main.window, pass, main.files,
                answer == CutShortAnswer::kUndo ? engine::planUndo : engine::planLeaveAsIs);
    // Without a plan nothing has been run, so the record must stay.
    if (!plan) {
        return false;
    }
    // Set on the background thread and read only after runInBackground has returned, when that
    // thread has been joined. The lambda's captures by reference rely on the same wait.
    bool done = false;
    runInBackground(main.window, main.refreshFileList, main.timer,
                    [&](engine::MessageSink& messages, const std::function<void()>& refresh,
                        engine::PassProgress& progress) {
                        done = engine::runUndo(*plan, main.files, messages, refresh, &progress,
                                               main.journal, closing);
                    });
    return done;
}

}  // namespace

CutShortAnswer askAboutCutShortPass(QWidget* window, const std::string& folder, CutShortWork work) {
    const char* text =
        work == CutShortWork::kCopies ? um::kCutShortCopiesQuestion : um::kCutShortQuestion;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(um::kQuestionTitle),
                    QString::fromUtf8(text).arg(shown(folder)), QMessageBox::NoButton, window);
    QPushButton* undo = box.addButton(QString::fromUtf8(um::kUndoButton), QMessageBox::AcceptRole);
    QPushButton* leave =
        box.addButton(QString::fromUtf8(um::kLeaveButton), QMessageBox::RejectRole);
    box.setDefaultButton(undo);
    box.setEscapeButton(leave);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Escape and the close box count as leave, the escape button; any result but leave is read as
    // undo.
    return box.clickedButton() == leave ? CutShortAnswer::kLeaveAsItIs : CutShortAnswer::kUndo;
}

FolderGoneAnswer askAboutFolderGone(QWidget* window, const std::string& folder) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(um::kQuestionTitle),
                    QString::fromUtf8(um::kFolderOutOfReach).arg(shown(folder)),
                    QMessageBox::NoButton, window);
    QPushButton* again =
        box.addButton(QString::fromUtf8(um::kAskAgainButton), QMessageBox::AcceptRole);
    QPushButton* forget =
        box.addButton(QString::fromUtf8(um::kForgetButton), QMessageBox::DestructiveRole);
    box.setDefaultButton(again);
    // The same button answers both Enter and Escape, so dismissing the box keeps the record and
    // only a press of the forget button drops it.
    box.setEscapeButton(again);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == forget ? FolderGoneAnswer::kForget : FolderGoneAnswer::kAskAgain;
}

// Reads the records once, warns of each damaged one, then settles the abandoned ones in turn
// through putRight, which asks the user and runs the chosen plan. The two question functions are
// passed in, so the flow does not depend on how the answers are obtained.
void putRightPassesCutShort(const CutShortPassWindow& main, const std::string& stateFolder,
                            const CutShortQuestion& question,
                            const FolderGoneQuestion& folderGone) {
    const platform::RecordsLeft left = platform::recordsLeftBehind(stateFolder);
    for (const platform::DamagedRecord& damaged : left.damaged) {
        // A damaged record is only reported and not removed here. The two-argument arg() fills
        // both places in one pass, so a folder name that contains %2 is not itself substituted.
        warn(main.window,
             damaged.folder
                 ? QString::fromUtf8(um::kDamagedRecord)
                       .arg(shown(*damaged.folder), shown(damaged.path))
                 : QString::fromUtf8(um::kDamagedRecordNoFolder).arg(shown(damaged.path)));
    }
    for (const platform::AbandonedRecord& found : left.abandoned) {
        // The record goes only after putRight returns true; a failed or postponed repair leaves it
        // in place, and the loop moves on to the next.
        if (putRight(main, engine::outcomeOf(found.record), question, folderGone)) {
            platform::removeRecord(found);
        }
    }
}

}  // namespace windows
