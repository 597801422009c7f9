// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

#include "engine/pass_journal.h"
#include "engine/pass_session.h"
#include "windows/pass/pass_timer.h"

namespace windows {

/// The question before an undo that will touch `files` files: はい (the default) or いいえ.
/// Returns true for はい. Tests replace it.
using UndoQuestion = std::function<bool(QWidget* window, int files)>;
bool askBeforeUndo(QWidget* window, int files);

/// 元に戻す: takes back the last pass that `journal` remembers, in its folder. Says so when
/// there is none, or when its files are all gone from where it left them; says which name is
/// taken when an old name is, before anything is touched; else asks `question`, and on はい runs
/// the undo as the pass runs (runInBackground: progress, Cancel, its own messages, the file list
/// refreshed). Returns when it has ended; nothing escapes.
void undoLastPass(QWidget* window, engine::PassJournal& journal, engine::FileSystem& files,
                  const std::function<void()>& refreshFileList, PassTimer& timer,
                  const UndoQuestion& question = askBeforeUndo);

}  // namespace windows
