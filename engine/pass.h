// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "engine/file_operations.h"
#include "engine/message_sink.h"
#include "engine/pass_inputs.h"
#include "engine/pass_progress.h"

namespace engine {

/// The renaming pass behind the Execute button. Reads the inputs once and checks them (no file
/// selected, no start value, no extension, in that order), then works out every selected
/// entry's numbered name, top to bottom, and the order of the file operations that gives them
/// (see makePlan) before any file is touched: copied under it when the old files are kept, else
/// moved there. Ends with `refreshFileList` and the completion message.
///
/// A new name taken by anything the pass does not move away itself, or one that cannot be made,
/// fails before any file is touched. A failure on the way (a copy or move that fails) stops the
/// pass where it is (see carryOut): files already done stay done, later files are untouched.
/// The running number going past 32767 fails once the files numbered up to it are done. Every
/// failure shows the device message or the general failure message, and neither the refresh
/// nor the completion message follows. Nothing escapes.
///
/// Before its closing message, whichever it is, the pass has `files` put everything it did on
/// the disk (FileOperations::makeDurable); a flush that fails is the pass's failure.
///
/// `progress`, when given, is told the number of files to handle once the plan is made and each
/// file as it is handled; it also carries the user's wish to stop (PassCancelled), which stops
/// the pass as a failure would, then refreshes the file list and shows the message that the
/// work was stopped.
void runPass(const PassInputs& inputs, engine::FileOperations& files, MessageSink& messages,
             const std::function<void()>& refreshFileList, PassProgress* progress = nullptr);

}  // namespace engine
