// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass.h"

#include <exception>

#include "engine/messages.h"
#include "engine/plan_execution.h"
#include "engine/platform_error.h"
#include "engine/rename_plan.h"

namespace engine {

namespace {

void showError(MessageSink& messages, const char* text) {
    messages.showMessage(text, messages::kErrorTitle, MessageStyle::Warning);
}

// The checks that end the pass before any file is touched; false when one of them spoke.
bool requestIsComplete(const PassRequest& request, MessageSink& messages) {
    if (request.selectedNames.empty()) {
        showError(messages, messages::kNoFileSelected);
        return false;
    }
    if (request.startText.empty()) {
        showError(messages, messages::kNoStartValue);
        return false;
    }
    if (request.parts.extension.empty()) {
        showError(messages, messages::kNoExtension);
        return false;
    }
    return true;
}

}  // namespace

void runPass(const PassInputs& inputs, engine::FileOperations& files, MessageSink& messages,
             const std::function<void()>& refreshFileList) {
    // One handler for every step: a failure stops the pass where it is.
    try {
        const PassRequest request = readRequest(inputs);
        if (!requestIsComplete(request, messages)) {
            return;
        }
        const RenamePlan plan = makePlan(request, files);
        carryOut(plan, files);
        if (plan.endsInOverflow) {
            throw PlatformError(kOverflow, "running number past 32767");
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
