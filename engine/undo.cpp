// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo.h"

#include <exception>
#include <memory>
#include <set>

#include "engine/messages.h"
#include "engine/platform_error.h"
#include "engine/recorded_run.h"
#include "engine/undo_messages.h"

namespace engine {

namespace {

// Carries out an undo plan and tells the user how it ended. runUndo opens a pass session on the
// plan's folder and hands the work to runRecorded, which commits what was done even when a step
// throws. Within it, carryOutUndo compares each file with the identity the plan holds before
// changing it, and gathers the names it leaves alone. undoneMessage puts those names into the
// closing text, shown after the session is destroyed.
constexpr std::size_t kNamesShown = 20;

void showError(MessageSink& messages, const std::string& text) {
    messages.showMessage(text, messages::kErrorTitle, MessageStyle::Warning);
}

// Whether the step's file is still what the plan found: a copy exactly, a file to move the same
// file with the same contents (the undo's own first move changes its change time).
bool stillAsPlanned(const UndoStep& step, const std::optional<FileIdentity>& now) {
    if (!now) {
        return false;
    }
    // These two kinds delete the file, so the whole identity must match; the looser test below is
    // for files that are only renamed.
    if (step.kind == UndoStep::Kind::kRemoveCopy ||
        step.kind == UndoStep::Kind::kRemovePartialCopy) {
        return *now == step.expected;
    }
    return now->sameFileAs(step.expected) && unchangedContents(*now, step.expected);
}

// Makes the steps; returns the files left alone on the way.
std::vector<std::string> carryOutUndo(const UndoPlan& plan, FileOperations& files,
                                      PassProgress* progress) {
    std::vector<std::string> leftAlone = plan.leftAlone;
    // Holds UndoStep::file numbers, not names: one file may need several steps, and once one finds
    // the wrong file, the later ones that build on it must not run.
    std::set<int> skipped;
    for (const UndoStep& step : plan.steps) {
        if (skipped.contains(step.file)) {
            continue;
        }
        if (progress != nullptr && step.firstOfFile) {
            progress->startFile(step.from);
        }
        // Looked up right before each step, because earlier steps change which file stands under a
        // name.
        const std::optional<FileIdentity> now = files.identify(plan.folder, step.from);
        if (!stillAsPlanned(step, now)) {
            leftAlone.push_back(step.from);
            skipped.insert(step.file);
        } else if (step.kind == UndoStep::Kind::kRemoveCopy) {
            files.removeCopy(plan.folder, step.from, *now);
        } else if (step.kind == UndoStep::Kind::kRemovePartialCopy) {
            try {
                // The names swap roles: step.from is the partial copy to remove, so it goes in as
                // the target, and step.to as the source.
                files.removePartialCopy(plan.folder, {.source = step.to, .target = step.from},
                                        step.expected, step.original);
            } catch (const PlatformError& error) {
                // Only error 75 leaves this file and goes on; another number, such as 68 for a
                // lost device, ends the undo.
                if (error.number() != kPathFileAccessError) {
                    throw;
                }
                leftAlone.push_back(step.from);  // it holds bytes of its own: it stays
            }
        } else if (step.kind == UndoStep::Kind::kCaseBack) {
            files.changeCase(plan.folder, {.source = step.from, .target = step.to});
        } else {
            files.copyThenDelete(plan.folder, {.source = step.from, .target = step.to});
        }
        if (progress != nullptr && step.lastOfFile) {
            progress->finishFile();
        }
    }
    return leftAlone;
}

}  // namespace

std::string undoneMessage(const std::vector<std::string>& leftAlone, const char* done,
                          const std::vector<std::string>& gone) {
    std::string text = done;
    const auto list = [&text](const char* heading, const std::vector<std::string>& names) {
        if (names.empty()) {
            return;
        }
        text += "\n";
        text += heading;
        // With 23 names, 20 are listed and the line below counts the other 3; with exactly 20
        // there is no such line.
        for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
            text += "\n" + names[i];
        }
        if (names.size() > kNamesShown) {
            text += "\nほか " + std::to_string(names.size() - kNamesShown) + "個";
        }
    };
    list(undo_messages::kLeftAlone, leftAlone);
    list(undo_messages::kGone, gone);
    return text;
}

bool runUndo(const UndoPlan& plan, FileSystem& files, MessageSink& messages,
             const std::function<void()>& refreshFileList, PassProgress* progress,
             PassJournal& journal, const char* done) {
    try {
        // Declared outside the block so that the names outlive the session and reach the message.
        std::vector<std::string> leftAlone;
        {
            // Ended before any message, so that no drive stays busy while one shows.
            const std::unique_ptr<PassSession> session = files.beginPass(plan.folder, {}, progress);
            FileOperations& inFolder = session->files();
            if (progress != nullptr) {
                progress->setTotal(plan.files);
            }
            runRecorded(*session, &journal, recordOf(plan, session->hiddenNamePrefix()), [&] {
                // Done inside the recorded steps, so the journal's record is begun before this
                // removal and the commit follows it.
                if (!plan.hiddenPrefix.empty()) {
                    inFolder.removeHiddenLeftovers(plan.folder, plan.hiddenPrefix);
                }
                leftAlone = carryOutUndo(plan, inFolder, progress);
            });
        }
        // Reached only when the steps and the commit both succeeded, since runRecorded rethrows
        // either failure.
        refreshFileList();
        messages.showMessage(undoneMessage(leftAlone, done, plan.gone), messages::kFinishedTitle,
                             MessageStyle::Plain);
        return true;
    } catch (const RunDeclined&) {
        return false;  // nothing was touched
    } catch (const PassCancelled&) {
        // The catch clauses below do not cover an exception thrown inside this handler, so a
        // failing refresh needs its own try. Steps made before the cancel stay made.
        try {
            refreshFileList();
            showError(messages, undo_messages::kCancelled);
        } catch (...) {
            showError(messages, messages::kFailed);
        }
    } catch (const PlatformError& error) {
        showError(messages,
                  error.isDeviceUnavailable() ? messages::kDeviceUnavailable : messages::kFailed);
    } catch (...) {
        showError(messages, messages::kFailed);
    }
    return false;
}

}  // namespace engine
