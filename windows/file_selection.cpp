// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/file_selection.h"

#include <QComboBox>
#include <set>

#include "browser/file_browser.h"

namespace windows {

void selectFilesByName(browser::FileBrowser& browser, const std::vector<std::string>& names) {
    const std::size_t wanted = std::set<std::string>(names.begin(), names.end()).size();
    if (browser.file1()->selectNames(names) == wanted) {
        return;
    }
    QComboBox* combo1 = browser.combo1();
    if (combo1->currentText() == combo1->itemText(0)) {
        return;
    }
    combo1->setCurrentIndex(0);
    combo1->setEditText(combo1->itemText(0));
    browser.Combo1_Click();
    browser.file1()->selectNames(names);
}

}  // namespace windows
