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

/// What the pass cut short was making: new names for the files, or copies under them (the old
/// files kept). The question and the closing message say which.
enum class CutShortWork { kNewNames, kCopies };

/// Asks over `window` whether to put `folder` back as it was before the pass (元に戻す, the
/// default) or leave it as it is (そのまま). Tests replace it.
using CutShortQuestion =
    std::function<CutShortAnswer(QWidget* window, const std::string& folder, CutShortWork work)>;
CutShortAnswer askAboutCutShortPass(QWidget* window, const std::string& folder, CutShortWork work);

/// The user's answer about a pass cut short whose folder cannot be found now.
enum class FolderGoneAnswer { kAskAgain, kForget };

/// Asks over `window` whether to look for `folder` again at the next start (次回も確かめる, the
/// default) or forget the pass (記録を消す), which can then never be put back. Tests replace it.
using FolderGoneQuestion =
    std::function<FolderGoneAnswer(QWidget* window, const std::string& folder)>;
FolderGoneAnswer askAboutFolderGone(QWidget* window, const std::string& folder);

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

/// At start: first tells, once each, of the records in `stateFolder` that were damaged since
/// they were written (kept aside; nothing is changed for them). Then, for each record of a pass
/// that did not finish and that no running program holds (platform::recordsLeftBehind), oldest
/// first: when its folder cannot be reached, asks `folderGone`, and keeps the record for a later
/// start or lets it go; else opens the window on the folder, asks `question`, and puts the folder
/// back as before the pass or leaves it as it is with no file under a temporary name, as a pass
/// runs (progress, Cancel, its closing message). The record goes once that has run to its end;
/// one that stopped is kept for the next start. Nothing is read in a state folder that is not
/// the user's own.
void putRightPassesCutShort(const CutShortPassWindow& main, const std::string& stateFolder,
                            const CutShortQuestion& question = askAboutCutShortPass,
                            const FolderGoneQuestion& folderGone = askAboutFolderGone);

}  // namespace windows
