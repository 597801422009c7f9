// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

/// The program's command line: `zurario [-h|--help] [-v|--version] [FOLDER | FILE...]`. Its help
/// and its messages are in Japanese under a Japanese locale, in English otherwise
/// (command_line_texts.h).
///
/// It is read in two steps around the making of the QApplication, which takes Qt's own options
/// (`-platform`, `-style`, ...) out of argc and argv and needs a window system to be made.
namespace windows::command_line {

/// The exit status for a command line the program cannot take.
constexpr int kUsageError = 2;

/// What the window opens on.
struct StartRequest {
    /// An absolute folder path, raw bytes.
    std::string folder;
    /// Bare names (raw bytes) of files in `folder` to select in the file list.
    std::vector<std::string> names;
    /// When some of the files given could not be taken and the program was not started from a
    /// terminal: why, a line for each, for a message box over the window. Empty otherwise.
    QString refusals;
};

/// Answers `--help` and `--version` on standard output, before anything reaches the window
/// system, so that they work on a terminal with no display. Call it before the QApplication is
/// made. Returns the exit status when the program is to end there, else nothing.
std::optional<int> answerInformationRequest(int argc, char* argv[]);

/// Refuses what startRequest refuses about the folder or files given, before the window system
/// is asked for anything, so that the message and kUsageError come with no display too. Call it
/// before the QApplication is made; it passes over Qt's own options and their values. Returns
/// kUsageError when the program is to end there, else nothing: the options wait for
/// startRequest.
std::optional<int> refuseUnusableStart(int argc, char* argv[]);

/// What the main window opens on. Call it once the QApplication has taken Qt's own options out
/// of argc and argv. Paths are the arguments' bytes, not decoded texts, so that names that are
/// not valid UTF-8 open as well; relative ones are taken from the current folder.
/// - Nothing given: the current folder, or the home folder when the current one has been
///   removed.
/// - FOLDER: that folder. One that cannot be read is returned: the window opens on it as it
///   does on any folder it cannot read.
/// - FILE...: their folder, with those files to be selected (windows/chosen_files.h). Files of
///   several folders, or paths the file list cannot show, are refused: started from a terminal
///   (standard input or standard error is one), the reasons go to standard error and nothing
///   is returned; started from a launcher, which leaves both off a terminal, the reasons also
///   go to standard error (the session's log) and are returned in `refusals` with the files
///   that can be taken.
///
/// An unknown option, more than one folder, or a FOLDER that does not exist is reported on
/// standard error, and nothing is returned: the program ends with kUsageError.
std::optional<StartRequest> startRequest(int argc, char* argv[]);

/// Whether the program was started from a terminal, whose user reads its standard error.
bool startedFromTerminal();

}  // namespace windows::command_line
