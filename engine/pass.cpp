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

// What the failure handler shows for whatever stopped the pass.
void showFailure(MessageSink& messages, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const engine::PlatformError& error) {
        showError(messages,
                  error.isDeviceUnavailable() ? messages::kDeviceUnavailable : messages::kFailed);
    } catch (...) {
        // Whatever else went wrong (memory, a refresh that threw) is a failure of the pass too;
        // nothing may escape into the event loop.
        showError(messages, messages::kFailed);
    }
}

// The user stopped the pass: the file list shows what is now in the folder, and a message of
// its own says the work stopped part way. A refresh that fails is reported as a failure.
void reportCancelled(MessageSink& messages, const std::function<void()>& refreshFileList) {
    try {
        refreshFileList();
    } catch (...) {
        showFailure(messages, std::current_exception());
        return;
    }
    showError(messages, messages::kCancelled);
}

// However the pass ends, what it did is on the disk before it says so: the user may pull the
// card or lose power the moment a message shows. The flush's own failure is the pass's unless
// an earlier one stopped it.
void putOnDisk(FileOperations& files, PassProgress* progress, std::exception_ptr& stopped) {
    if (progress != nullptr) {
        progress->setFlushing(true);
    }
    try {
        files.makeDurable();
    } catch (...) {
        if (!stopped) {
            stopped = std::current_exception();
        }
    }
}

}  // namespace

void runPass(const PassInputs& inputs, engine::FileOperations& files, MessageSink& messages,
             const std::function<void()>& refreshFileList, PassProgress* progress) {
    // One handler for every step: a failure stops the pass where it is.
    try {
        const PassRequest request = readRequest(inputs);
        if (!requestIsComplete(request, messages)) {
            return;
        }
        const PassInFolder inFolder(files, request.folder);
        std::exception_ptr stopped;
        bool overflowed = false;
        try {
            const RenamePlan plan = makePlan(request, files);
            if (progress != nullptr) {
                progress->setTotal(filesToHandle(plan));
            }
            carryOut(plan, files, progress);
            overflowed = plan.endsInOverflow;
        } catch (...) {
            stopped = std::current_exception();
        }
        putOnDisk(files, progress, stopped);
        if (stopped) {
            std::rethrow_exception(stopped);
        }
        if (overflowed) {
            throw PlatformError(kOverflow, "running number past 32767");
        }
        refreshFileList();
        messages.showMessage(messages::kFinished, messages::kFinishedTitle, MessageStyle::Plain);
    } catch (const PassCancelled&) {
        reportCancelled(messages, refreshFileList);
    } catch (...) {
        showFailure(messages, std::current_exception());
    }
}

}  // namespace engine
