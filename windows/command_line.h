// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

/// The program's command line: `zurario [-h|--help] [-v|--version] [FOLDER]`. Its help and its
/// messages are in Japanese under a Japanese locale, in English otherwise (command_line_texts.h).
///
/// It is read in two steps around the making of the QApplication, which takes Qt's own options
/// (`-platform`, `-style`, ...) out of argc and argv and needs a window system to be made.
namespace windows::command_line {

/// The exit status for a command line the program cannot take.
constexpr int kUsageError = 2;

/// Answers `--help` and `--version` on standard output, before anything reaches the window
/// system, so that they work on a terminal with no display. Call it before the QApplication is
/// made. Returns the exit status when the program is to end there, else nothing.
std::optional<int> answerInformationRequest(int argc, char* argv[]);

/// Refuses a FOLDER that does not exist or is not a folder, as startFolder does, before the
/// window system is asked for anything, so that the message and kUsageError come with no display
/// too. Call it before the QApplication is made; it passes over Qt's own options and their
/// values. Returns kUsageError when the program is to end there, else nothing: every other
/// check waits for startFolder.
std::optional<int> refuseMissingFolder(int argc, char* argv[]);

/// The folder the main window opens on: FOLDER when one is given, taken relative to the current
/// folder; else the current folder, or the home folder when the current one has been removed.
/// Call it once the QApplication has taken Qt's own options out of argc and argv.
///
/// An unknown option, more than one folder, or a FOLDER that does not exist or is not a folder
/// is reported on standard error, and nothing is returned: the program ends with kUsageError.
/// A folder that exists but cannot be read is returned: the window opens on it as it does on
/// any folder it cannot read. The path is the argument's bytes, not a decoded text, so that a
/// folder whose name is not valid UTF-8 opens as well.
std::optional<std::string> startFolder(int argc, char* argv[]);

}  // namespace windows::command_line
