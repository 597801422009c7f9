// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass.h"

#include <exception>

#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/platform_error.h"

namespace engine {

namespace {

void showError(MessageSink& messages, const char* text) {
    messages.showMessage(text, messages::kErrorTitle, MessageStyle::Warning);
}

int countSelected(const PassInputs& inputs) {
    int selected = 0;
    const int count = inputs.entryCount();
    for (int index = 0; index < count; ++index) {
        if (inputs.entrySelected(index)) {
            ++selected;
        }
    }
    return selected;
}

// The checks that end the pass before any file is touched; false when one of them spoke.
bool inputIsComplete(const PassInputs& inputs, MessageSink& messages) {
    if (countSelected(inputs) == 0) {
        showError(messages, messages::kNoFileSelected);
        return false;
    }
    if (inputs.startText().empty()) {
        showError(messages, messages::kNoStartValue);
        return false;
    }
    if (inputs.extension().empty()) {
        showError(messages, messages::kNoExtension);
        return false;
    }
    return true;
}

void numberOneFile(const PassInputs& inputs, engine::FileOperations& files, int index,
                   RunningNumber number) {
    const std::string folder = inputs.folderPath();
    const std::string sourceName = inputs.entryName(index);
    const std::string numberTextOfFile = numberText(number, textWidth(inputs.startText()));
    const NameParts parts{inputs.textBefore(), inputs.textAfter(), inputs.extension()};
    const std::string targetName = targetFileName(parts, numberTextOfFile);
    if (inputs.keepOldFiles()) {
        files.copyFile(folder, sourceName, targetName);
    } else {
        files.copyThenDelete(folder, sourceName, targetName);
    }
}

}  // namespace

void runPass(const PassInputs& inputs, engine::FileOperations& files, MessageSink& messages,
             const std::function<void()>& refreshFileList) {
    // One handler for every step: a failure stops the pass where it is, and nothing is undone.
    try {
        if (!inputIsComplete(inputs, messages)) {
            return;
        }
        RunningNumber number = startValue(inputs.startText());
        const int count = inputs.entryCount();
        for (int index = 0; index < count; ++index) {
            if (!inputs.entrySelected(index)) {
                continue;
            }
            numberOneFile(inputs, files, index, number);
            number = nextNumber(number);
        }
        refreshFileList();
        messages.showMessage(messages::kFinished, messages::kFinishedTitle, MessageStyle::Plain);
    } catch (const engine::PlatformError& error) {
        showError(messages,
                  error.isDeviceUnavailable() ? messages::kDeviceUnavailable : messages::kFailed);
    } catch (...) {
        // Whatever else went wrong (memory, a refresh that threw) is a failure of the pass too;
        // nothing may escape into the event loop.
        showError(messages, messages::kFailed);
    }
}

}  // namespace engine
