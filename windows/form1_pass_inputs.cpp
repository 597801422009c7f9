// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form1_pass_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "browser/file_list.h"

namespace windows {

namespace {

std::string fileNameBytes(const QLineEdit& box) {
    return QFile::encodeName(box.text()).toStdString();
}

}  // namespace

Form1PassInputs::Form1PassInputs(const PassControls& controls) : m_controls(controls) {}

int Form1PassInputs::entryCount() const {
    return m_controls.file1->count();
}

std::string Form1PassInputs::entryName(int index) const {
    return m_controls.file1->name(index);
}

bool Form1PassInputs::entrySelected(int index) const {
    return m_controls.file1->isSelected(index);
}

std::string Form1PassInputs::folderPath() const {
    return m_controls.file1->folder();
}

std::string Form1PassInputs::startText() const {
    return m_controls.combo2->currentText().toStdString();
}

std::string Form1PassInputs::textBefore() const {
    return fileNameBytes(*m_controls.text1);
}

std::string Form1PassInputs::textAfter() const {
    return fileNameBytes(*m_controls.text2);
}

std::string Form1PassInputs::extension() const {
    return fileNameBytes(*m_controls.text3);
}

bool Form1PassInputs::keepOldFiles() const {
    return m_controls.check1->isChecked();
}

}  // namespace windows
