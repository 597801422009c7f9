// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "engine/message_sink.h"
#include "engine/pass_journal.h"
#include "engine/pass_progress.h"
#include "engine/pass_session.h"
#include "engine/undo_messages.h"
#include "engine/undo_plan.h"

namespace engine {

/// Carries out `plan` (see planUndo) as a recorded run of its own (runRecorded): its record
/// written before the first change and marked finished once all it did is on the disk (through
/// `journal`, which then has nothing left to take back, however the undo ends),
/// `progress` told of every file and able to stop it, each file checked once more just before
/// its step (one changed meanwhile is left alone and named), the hidden copies that a pass cut
/// short left (plan.hiddenPrefix) removed before the first step. Ends with `refreshFileList` and
/// the closing message under 作業完了 that names the files left alone; a failure stops it where
/// it is and shows the pass's failure message; Cancel stops it before the next file. Nothing
/// escapes. Returns true when every step was made or passed over, false when it stopped.
/// `done` is the closing message's first line.
bool runUndo(const UndoPlan& plan, FileSystem& files, MessageSink& messages,
             const std::function<void()>& refreshFileList, PassProgress* progress,
             PassJournal& journal, const char* done = undo_messages::kUndone);

/// The closing message `done` of an undo that left `leftAlone` where they are and found `gone`
/// no longer in the folder.
std::string undoneMessage(const std::vector<std::string>& leftAlone,
                          const char* done = undo_messages::kUndone,
                          const std::vector<std::string>& gone = {});

}  // namespace engine
