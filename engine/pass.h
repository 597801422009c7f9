// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "engine/message_sink.h"
#include "engine/pass_progress.h"
#include "engine/pass_request.h"
#include "engine/pass_session.h"

namespace engine {

class PassJournal;

/// The renaming pass behind the Execute button. Reads the request with `readRequest` and checks
/// it (no file selected, no start value, no extension, in that order), then works out every
/// selected entry's numbered name, top to bottom, and the order of the file operations that gives
/// them (see makePlan) before any file is touched: copied under it when the old files are kept,
/// else moved there. Ends with `refreshFileList` and the completion message.
///
/// Name parts that give names no user means (checkNameParts), a new name taken by anything the
/// pass does not move away itself, or one that cannot be made, fail before any file is touched.
/// A failure on the way (a copy or move that fails) stops the pass where it is (see carryOut):
/// files already done stay done, later files are untouched. The running number going past
/// 32767 fails once the files numbered up to it are done. Every failure shows the device
/// message or the general failure message with its cause (MessageSink::showFailure); a failure
/// after a file was touched refreshes the file list first, so that it shows the folder as the
/// pass left it. No completion message follows a failure. Whatever `readRequest` throws is such
/// a failure too. Nothing escapes.
///
/// The pass is one recorded run (runRecorded) of a session `files` begins in the folder: before
/// its closing message, whichever it is, everything it did is on the disk; a flush that fails is
/// the pass's failure.
///
/// `progress`, when given, is told the number of files to handle once the plan is made and each
/// file as it is handled; it also carries the user's wish to stop (PassCancelled), which stops
/// the pass as a failure would, then refreshes the file list and says that the work was
/// stopped and whether any file has its new name.
///
/// `journal`, when given, has the pass's record written before the first change and hears when
/// the pass has ended, however it ended, so that it can be taken back. Where the record cannot
/// be written and the user chooses not to go on without it (PassJournal::askWhenNoRecord), the
/// pass ends there, silently: nothing was touched.
void runPass(const std::function<PassRequest()>& readRequest, engine::FileSystem& files,
             MessageSink& messages, const std::function<void()>& refreshFileList,
             PassProgress* progress = nullptr, PassJournal* journal = nullptr);

/// The same pass on a request read already.
void runPass(const PassRequest& request, engine::FileSystem& files, MessageSink& messages,
             const std::function<void()>& refreshFileList, PassProgress* progress = nullptr,
             PassJournal* journal = nullptr);

}  // namespace engine
