// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/file_selection.h"

#include <QComboBox>
#include <set>

#include "browser/file_browser.h"
#include "engine/messages.h"
#include "windows/qt_message_box.h"

namespace windows {

void selectFilesByName(browser::FileBrowser& browser, const std::vector<std::string>& names) {
    // Repeated names count once: a, a, b makes 2, so a duplicate alone does not make the count
    // below fall short and reset the file type.
    const std::size_t wanted = std::set<std::string>(names.begin(), names.end()).size();
    if (browser.file1()->selectNames(names) == wanted) {
        return;
    }
    QComboBox* combo1 = browser.combo1();
    // The text is compared, not the index, because a type typed into the box need not be the
    // current item. With the first item already shown, widening the list would gain nothing, so
    // what was selected stands.
    if (combo1->currentText() == combo1->itemText(0)) {
        return;
    }
    combo1->setCurrentIndex(0);
    combo1->setEditText(combo1->itemText(0));
    // This must come between the new type and the second try, which would otherwise search the
    // same narrowed list again.
    browser.Combo1_Click();
    browser.file1()->selectNames(names);
}

void showRefusedFiles(QWidget* window, const QString& refusals) {
    showMessageBox(window, refusals, QString::fromUtf8(engine::messages::kErrorTitle),
                   engine::MessageStyle::Warning);
}

}  // namespace windows
