// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/undo_planning.h"

#include "engine/messages.h"
#include "engine/undo_messages.h"
#include "windows/qt_message_box.h"

namespace windows {

namespace {

// Makes an undo plan and turns each failure it catches into a single warning box, so an empty
// result tells the caller that the user has already been told why.
void warn(QWidget* window, const QString& text) {
    showMessageBox(window, text, QString::fromUtf8(engine::messages::kErrorTitle),
                   engine::MessageStyle::Warning);
}

}  // namespace

std::optional<engine::UndoPlan> planFor(QWidget* window, const engine::PassOutcome& pass,
                                        engine::FileSystem& files, engine::UndoPlanner planner) {
    try {
        return engine::planInSession(files, pass, planner);
    } catch (const engine::OldNameTaken& taken) {
        warn(window, QString::fromUtf8(engine::undo_messages::kOldNameTaken)
                         .arg(QString::fromStdString(taken.name())));
    } catch (const engine::PlatformError& error) {
        // Tested ahead of the general wordings so that the message can name the missing folder;
        // other platform errors get one of two fixed texts.
        if (error.number() == engine::kPathNotFound) {
            warn(window, QString::fromUtf8(engine::undo_messages::kFolderGone)
                             .arg(QString::fromStdString(pass.folder)));
            // Leaving here keeps the general warning below from following this one.
            return std::nullopt;
        }
        warn(window,
             QString::fromUtf8(error.isDeviceUnavailable() ? engine::messages::kDeviceUnavailable
                                                           : engine::messages::kFailed));
    }
    return std::nullopt;
}

}  // namespace windows
