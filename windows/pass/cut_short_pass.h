// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "engine/pass_journal.h"
#include "engine/pass_session.h"
#include "windows/pass/pass_timer.h"

namespace windows {

/// The user's answer about a pass that a crash cut short.
enum class CutShortAnswer { kUndo, kLeaveAsItIs };

/// Asks over `window` whether to put `folder` back as it was before the pass (元に戻す, the
/// default) or leave it as it is (そのまま). Tests replace it.
using CutShortQuestion = std::function<CutShortAnswer(QWidget* window, const std::string& folder)>;
CutShortAnswer askAboutCutShortPass(QWidget* window, const std::string& folder);

/// What the start of the program needs of the main window to put right a pass cut short.
struct CutShortPassWindow {
    QWidget* window;
    engine::FileSystem& files;
    engine::PassJournal& journal;
    PassTimer& timer;
    /// Opens the window's lists on a folder.
    std::function<void(const std::string& folder)> openFolder;
    std::function<void()> refreshFileList;
};

/// At start, for each record in `stateFolder` of a pass that did not finish and that no running
/// program holds (platform::abandonedRecords), oldest first: when its folder cannot be reached,
/// says so and keeps the record for a later start; else opens the window on the folder, asks
/// `question`, and puts the folder back as before the pass or leaves it as it is with no file
/// under a temporary name, as a pass runs (progress, Cancel, its closing message). The record
/// goes once that has run to its end; one that stopped is kept for the next start.
void putRightPassesCutShort(const CutShortPassWindow& main, const std::string& stateFolder,
                            const CutShortQuestion& question = askAboutCutShortPass);

}  // namespace windows
