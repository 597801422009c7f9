// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/messages.h"
#include "engine/name_check.h"
#include "engine/pass_journal.h"
#include "engine/pass_session.h"
#include "engine/plan_execution.h"
#include "engine/platform_error.h"
#include "engine/recorded_run.h"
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

// What a pass had done when it stopped, for the details of its message.
struct WhenStopped {
    const CarryOutTally& done;
    bool copies = false;
    const PassJournal* journal = nullptr;

    FailureCause added(FailureCause cause) const {
        if (done.touched) {
            cause.done = done.renamed;
            cause.copies = copies;
        }
        cause.leftForNextStart = journal != nullptr && journal->recordLeftUnfinished();
        return cause;
    }
};

// What the failure handler shows for whatever stopped the pass, with its cause where it is
// known.
void showFailure(MessageSink& messages, std::exception_ptr failure, const WhenStopped& stopped) {
    try {
        std::rethrow_exception(failure);
    } catch (const engine::PlatformError& error) {
        messages.showFailure(
            error.isDeviceUnavailable() ? messages::kDeviceUnavailable : messages::kFailed,
            messages::kErrorTitle, MessageStyle::Warning, error.number(),
            stopped.added(error.cause()));
    } catch (...) {
        // Whatever else went wrong (memory, a refresh that threw) is a failure of the pass too;
        // nothing may escape into the event loop.
        messages.showFailure(messages::kFailed, messages::kErrorTitle, MessageStyle::Warning, 0,
                             stopped.added({}));
    }
}

}  // namespace

void runPass(const std::function<PassRequest()>& readRequest, engine::FileSystem& files,
             MessageSink& messages, const std::function<void()>& refreshFileList,
             PassProgress* progress, PassJournal* journal) {
    // One handler for every step, the reading of the request too: a failure stops the pass where
    // it is.
    CarryOutTally done;
    WhenStopped stopped{done, false, journal};
    try {
        const PassRequest request = readRequest();
        stopped.copies = request.keepOldFiles;
        if (!requestIsComplete(request, messages)) {
            return;
        }
        checkNameParts(request.parts);
        {
            // Ended before any message, so that no drive stays busy while one shows.
            // The record is what looks the files' identities up.
            const std::vector<std::string> none;
            const std::unique_ptr<PassSession> session = files.beginPass(
                request.folder, journal != nullptr ? request.selectedNames : none, progress);
            FileOperations& inFolder = session->files();
            const RenamePlan plan = makePlan(request, inFolder);
            if (progress != nullptr) {
                progress->setTotal(filesToHandle(plan));
            }
            const PassRecord record =
                recordOfPass(plan, request.keepOldFiles, *session, journal != nullptr);
            const auto steps = [&] { carryOut(plan, inFolder, progress, &done); };
            runRecorded(*session, journal, record, steps, plan.steps);
            if (plan.endsInOverflow) {
                throw PlatformError(kOverflow, "running number past 32767", plan.overflow);
            }
        }
        refreshFileList();
        messages.showMessage(messages::kFinished, messages::kFinishedTitle, MessageStyle::Plain);
        return;
    } catch (const RunDeclined&) {
        // The user chose not to run without a record: nothing was touched, nothing to say.
        return;
    } catch (const PassCancelled&) {
        // The list shows what is now in the folder before the message says what was done; a
        // refresh that fails is then the failure reported.
        try {
            refreshFileList();
        } catch (...) {
            showFailure(messages, std::current_exception(), stopped);
            return;
        }
        // Its text says whether any file has its new name; the details add what takes them
        // back.
        FailureCause cause = stopped.added({});
        cause.done = cause.done > 0 ? cause.done : -1;
        messages.showFailure(messages::cancelledText(done.renamed, stopped.copies),
                             messages::kErrorTitle, MessageStyle::Warning, 0, cause);
        return;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The list shows the folder as it is before the message, also when nothing was touched:
        // the failure may name a file another program made since the list was read.
        try {
            refreshFileList();
        } catch (...) {
            // The failure the user hears of is the pass's own: a refresh that fails as well
            // (the folder has gone) adds nothing to it.
        }
        showFailure(messages, failure, stopped);
    }
}

void runPass(const PassRequest& request, engine::FileSystem& files, MessageSink& messages,
             const std::function<void()>& refreshFileList, PassProgress* progress,
             PassJournal* journal) {
    runPass([&request] { return request; }, files, messages, refreshFileList, progress, journal);
}

}  // namespace engine
