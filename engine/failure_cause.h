// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What stood in the way of a pass that failed, as a value the window turns into the details of
// its failure message. Names are raw bytes, as the file operations take them.

namespace engine {

/// What holds a name that a new name needs.
enum class NameHolder {
    kUnknown,
    kUnselectedFile,  ///< a file the user did not select
    kKeptFile,        ///< a selected file that stays, as the old files are kept
    kFolder,
    kBrokenLink,  ///< a symbolic link whose target is gone: the file list does not show it
    kLink,        ///< a symbolic link to a folder or to something else the list leaves out
    kOther,       ///< a device, a socket, a pipe
};

/// The name boxes of the main window.
enum class NameBox { kNone, kTextBefore, kTextAfter, kExtension };

enum class Obstacle {
    kFromErrorNumber,   ///< nothing beyond the error number and the file is known
    kNamesTaken,        ///< `taken`
    kNameTooLong,       ///< `nameBytes` over `maxNameBytes`
    kSlash,             ///< `box` holds '/'
    kControlCharacter,  ///< `box` holds a tab, a line break or another control character
    kHiddenName,        ///< the new names would begin with '.'
    kNumberPastEnd,     ///< `oldName` took the last number (as `newName`); `value` is the
                        ///< first file left without one, empty when there is none
    kStartOutOfRange,   ///< `value` is the start value as typed
};

/// One new name that is taken.
struct TakenName {
    std::string oldName;
    std::string newName;
    NameHolder holder = NameHolder::kUnknown;
};

struct FailureCause {
    Obstacle obstacle = Obstacle::kFromErrorNumber;
    /// The file being handled and the new name it was to get, when the failure was one file's.
    std::string oldName;
    std::string newName;
    NameBox box = NameBox::kNone;
    /// kNamesTaken: the first kTakenListed of them, in list order, and how many there are.
    std::vector<TakenName> taken;
    std::size_t takenCount = 0;
    std::size_t nameBytes = 0;
    std::size_t maxNameBytes = 0;
    /// kStartOutOfRange: the start value as typed; kNumberPastEnd: a file's old name.
    std::string value;

    /// What the pass had done when it stopped, whatever stopped it: how many files have their
    /// new names (copies under them, when `copies`), which Ctrl+Z takes back; -1 when it had
    /// not begun to change the folder.
    int done = -1;
    bool copies = false;
    /// The pass left in the folder what it could not put on the disk or take away (the drive
    /// went): its record stays, so the next start puts it right.
    bool leftForNextStart = false;
};

/// How many taken names a failure names one by one.
inline constexpr std::size_t kTakenListed = 5;

}  // namespace engine
