// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <vector>

/// Files chosen elsewhere (in a file manager, handed over on the command line or dropped on the
/// window), sorted into what the window can show: one folder, and the names to select in it.
namespace windows {

/// Why a path given is not among the files to select.
enum class RefusalReason {
    Missing,           ///< nothing of that name
    Unreachable,       ///< it cannot be looked at (errnoValue says why)
    Hidden,            ///< a file whose name begins with '.': the file list does not show it
    NotAFile,          ///< a device, pipe or socket: not a file for the file list
    OtherFolder,       ///< a file in another folder than the first file's
    FolderAmongFiles,  ///< a folder given with other paths: a folder is opened alone
};

struct Refusal {
    /// The path as it was given, raw bytes.
    std::string given;
    RefusalReason reason;
    /// For Unreachable: the errno value of the look.
    int errnoValue = 0;
};

struct ChosenFiles {
    /// The folder to open: absolute, no trailing '/' but for the root, raw bytes. That of the
    /// first file that can be selected; else the first folder given; else the folder the first
    /// path names as its own; else the base folder.
    std::string folder;
    /// The bare names (raw bytes) to select in `folder`, in the order given.
    std::vector<std::string> names;
    /// Every path that was not taken, in the order given.
    std::vector<Refusal> refused;
    /// One path was given, and it is a folder: the window opens on it with nothing selected.
    bool oneFolder = false;
};

/// Sorts `paths` (raw bytes, relative ones taken from `base`, an absolute folder). "." and ".."
/// are resolved by name, as the window opens folders; two files are in the same folder when
/// their folders are one folder on the disk (device and inode), so a folder reached through a
/// link is the same folder. Links to files are taken as the file list shows them: as files.
ChosenFiles sortChosenFiles(const std::vector<std::string>& paths, const std::string& base);

/// The language of a refusal's words: the window's, or the terminal's under a locale that is
/// not Japanese.
enum class Language { Japanese, English };

/// Why `refusal`'s path was not taken, without the path, in `language`. `folder` is the folder
/// the window opens on, which an OtherFolder refusal names.
QString refusalReasonText(const Refusal& refusal, const std::string& folder, Language language);

/// Every refusal of `chosen` on a line of its own, "PATH: why", the path decoded: the text of
/// the message box that tells of them.
QString refusalsText(const ChosenFiles& chosen, Language language);

}  // namespace windows
