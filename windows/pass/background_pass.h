// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <chrono>
#include <functional>

#include "engine/message_sink.h"
#include "engine/pass_journal.h"
#include "engine/pass_progress.h"
#include "engine/pass_request.h"
#include "engine/pass_session.h"
#include "windows/pass/pass_timer.h"

namespace windows {

/// How long a pass runs before its progress window shows: a pass that ends sooner looks as it
/// always did.
inline constexpr std::chrono::milliseconds kProgressDelay{1000};

/// Runs the renaming pass behind Command1 on a thread of its own and returns when it has ended,
/// its last message box dismissed, as a click's handler always has. Meanwhile `window` goes on
/// painting and answering the desktop but takes no input, so the inputs cannot change; the
/// wait cursor shows. If the pass is still running when `timer` says kProgressDelay has passed,
/// a modal progress window shows how far it has come and lets the user cancel it.
///
/// Cancel stops the pass before its next file, or inside a copy that is not yet whole (which is
/// then discarded): the pass's session reports each copy's bytes to the progress it is given.
///
/// `readControls` reads the inputs once, on the user-interface thread, before the pass starts:
/// what it throws is a failure of the pass. Only the file operations run on the pass's thread;
/// every message box and the refresh of the file list are made on the user-interface thread, while
/// the pass waits for them, so that no widget is touched from another thread. The message boxes are
/// the pass's own (modal over `window`); a cancelled pass refreshes the file list and says it was
/// stopped.
///
/// `journal` keeps the pass's record and remembers it for its undo.
void runPassInBackground(QWidget* window, const std::function<engine::PassRequest()>& readControls,
                         engine::FileSystem& files, const std::function<void()>& refreshFileList,
                         PassTimer& timer, engine::PassJournal& journal);

/// What runs on the pass's thread: the work, telling its messages, refreshes and progress to
/// the three it is given (the progress to the session it begins), and catching everything
/// itself.
using BackgroundWork =
    std::function<void(engine::MessageSink& messages, const std::function<void()>& refreshFileList,
                       engine::PassProgress& progress)>;

/// Runs `work` as runPassInBackground runs the renaming pass: its own thread, the window
/// taking no input, the progress window after kProgressDelay with Cancel, every message box and
/// refresh on the user-interface thread.
void runInBackground(QWidget* window, const std::function<void()>& refreshFileList,
                     PassTimer& timer, const BackgroundWork& work);

}  // namespace windows
