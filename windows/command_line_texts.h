// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The command line's own words, in Japanese under a Japanese locale and in English otherwise:
/// unlike the windows, a terminal speaks the user's language.
namespace windows::command_line {

struct Texts {
    const char* description;
    const char* folderHelp;
    const char* filesHelp;
    const char* helpHelp;
    const char* versionHelp;
    /// After an error: where to read more; %1 is the program's name.
    const char* tryHelp;
    /// %1 is the number of folders given.
    const char* oneFolderAtMost;
    /// %1 and %2: the program's name and its version.
    const char* versionLine;
};

/// Whether messages are to be in Japanese: the first of LC_ALL, LC_MESSAGES and LANG that is
/// set and not empty begins with "ja".
bool japaneseLocale();

/// The texts for the session's language.
const Texts& texts();

/// Why a folder given cannot be opened, for an errno value: in the session's language.
QString folderErrorText(int errnoValue);

}  // namespace windows::command_line
