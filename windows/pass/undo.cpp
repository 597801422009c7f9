// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/undo.h"

#include <optional>

#include "engine/messages.h"
#include "engine/undo.h"
#include "engine/undo_messages.h"
#include "windows/pass/background_pass.h"
#include "windows/pass/undo_planning.h"
#include "windows/pass/yes_no_question.h"
#include "windows/qt_message_box.h"

namespace windows {

namespace {

namespace um = engine::undo_messages;

// Takes back the last pass in stages, each of which can end the undo: a pass must be remembered, a
// plan made, the plan must have steps, and the user must agree. Only then is runUndo handed to
// runInBackground. The code here forgets the pass only when the plan is empty; a failed plan or a
// refusal leaves it for another try.
void tell(QWidget* window, const QString& text, const char* title, engine::MessageStyle style) {
    showMessageBox(window, text, QString::fromUtf8(title), style);
}

void nothingToUndo(QWidget* window) {
    tell(window, QString::fromUtf8(um::kNothingToUndo), um::kQuestionTitle,
         engine::MessageStyle::Plain);
}

}  // namespace

bool askBeforeUndo(QWidget* window, int files) {
    return askYesOrNo(window, QString::fromUtf8(um::kQuestionTitle),
                      QString::fromUtf8(um::kQuestion).arg(files), DefaultAnswer::kYes);
}

void undoLastPass(QWidget* window, engine::PassJournal& journal, engine::FileSystem& files,
                  const std::function<void()>& refreshFileList, PassTimer& timer,
                  const UndoQuestion& question) {
    if (!journal.lastPass()) {
        nothingToUndo(window);
        return;
    }
    const std::optional<engine::UndoPlan> plan =
        planFor(window, *journal.lastPass(), files, engine::planUndo);
    // No plan means planFor has already shown why, so nothing more is said; a plan without steps
    // is the separate case below.
    if (!plan) {
        return;
    }
    if (plan->steps.empty()) {
        // Everything the pass did is gone or changed since: there is nothing left to take back.
        journal.forgetLastPass();
        nothingToUndo(window);
        return;
    }
    if (!question(window, plan->files)) {
        return;
    }
    // The lambda borrows the plan and the arguments by reference, so the work must end before this
    // function returns.
    runInBackground(window, refreshFileList, timer,
                    [&](engine::MessageSink& messages, const std::function<void()>& refresh,
                        engine::PassProgress& progress) {
                        engine::runUndo(*plan, files, messages, refresh, &progress, journal);
                    });
}

}  // namespace windows
