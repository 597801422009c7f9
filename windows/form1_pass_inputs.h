// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/pass_request.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace browser {
class FileList;
}

namespace windows {

/// The controls of Form1 that the renaming pass reads.
struct PassControls {
    const browser::FileList* file1;
    const QComboBox* combo2;
    const QLineEdit* text1;
    const QLineEdit* text2;
    const QLineEdit* text3;
    const QCheckBox* check1;
};

/// What the user asked of the pass, read once from Form1's controls, which only the
/// user-interface thread may do. Names and the folder are the file list's raw bytes; typed texts
/// are encoded as file names are (QFile::encodeName), except the start text, which the pass reads
/// as UTF-8.
engine::PassRequest readPassRequest(const PassControls& controls);

}  // namespace windows
