// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/pass_inputs.h"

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

/// The pass inputs, read from Form1's controls afresh at every call. Names and the folder are the
/// file list's raw bytes; typed texts are encoded as file names are (QFile::encodeName), except
/// the start text, which the pass reads as UTF-8. Does not own the controls, which must outlive it.
class Form1PassInputs final : public engine::PassInputs {
public:
    explicit Form1PassInputs(const PassControls& controls);

    int entryCount() const override;
    std::string entryName(int index) const override;
    bool entrySelected(int index) const override;
    std::string folderPath() const override;

    std::string startText() const override;
    std::string textBefore() const override;
    std::string textAfter() const override;
    std::string extension() const override;
    bool keepOldFiles() const override;

private:
    PassControls m_controls;
};

}  // namespace windows
