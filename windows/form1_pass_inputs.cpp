// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form1_pass_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "browser/file_list.h"

namespace windows {

namespace {

// Gathers the state of the controls into one request: the file list supplies names and folder as
// it holds them, while the three line edits pass through a shared helper that encodes their text
// as file names.
std::string fileNameBytes(const QLineEdit& box) {
    return QFile::encodeName(box.text()).toStdString();
}

}  // namespace

engine::PassRequest readPassRequest(const PassControls& controls) {
    engine::PassRequest request;
    // Every pointer in the struct is dereferenced unchecked, so none may be null.
    const browser::FileList& file1 = *controls.file1;
    request.selectedNames = file1.selectedNames();
    request.folder = file1.folder();
    request.startText = controls.combo2->currentText().toStdString();
    request.parts.textBefore = fileNameBytes(*controls.text1);
    request.parts.textAfter = fileNameBytes(*controls.text2);
    request.parts.extension = fileNameBytes(*controls.text3);
    request.keepOldFiles = controls.check1->isChecked();
    return request;
}

}  // namespace windows
