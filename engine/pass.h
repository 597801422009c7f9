// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "engine/file_operations.h"
#include "engine/message_sink.h"
#include "engine/pass_inputs.h"

namespace engine {

/// The renaming pass behind the Execute button. Checks the input (no file selected, no start
/// value, no extension, in that order), then gives every selected entry, top to bottom, its
/// numbered name: copied under it when the old files are kept, else moved there. Ends with
/// `refreshFileList` and the completion message.
///
/// Any failure on the way (a start value out of range, a copy or delete that fails, the number
/// going past 32767, an input that cannot be read) stops the pass where it is: files already done
/// stay done, later files are untouched, the device message or the general failure message is
/// shown, and neither the refresh nor the completion message follows. Nothing escapes.
void runPass(const PassInputs& inputs, engine::FileOperations& files, MessageSink& messages,
             const std::function<void()>& refreshFileList);

}  // namespace engine
