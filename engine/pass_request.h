// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/number_text.h"

namespace engine {

/// What one press of the Execute button asks for: the main window's controls, read once on the
/// user-interface thread. The window takes no input while a pass runs, so nothing can change
/// between the reading and the last file.
struct PassRequest {
    /// The folder whose files the file list shows: an absolute path, raw bytes.
    std::string folder;
    /// The bare names of the selected entries (raw bytes), in the file list's order, top to
    /// bottom.
    std::vector<std::string> selectedNames;
    /// The start value as typed (UTF-8).
    std::string startText;
    /// The text before and after the number and the extension without its dot, as typed (the
    /// bytes a file name gets).
    NameParts parts;
    /// Ticked: the old files stay. Not ticked: each old file is deleted after its copy.
    bool keepOldFiles = true;
};

}  // namespace engine
