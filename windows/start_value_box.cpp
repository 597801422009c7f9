// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/start_value_box.h"

namespace windows {

StartValueBox::StartValueBox(QWidget* parent) : QComboBox(parent) {}

void StartValueBox::showPopup() {
    const int equal = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (equal >= 0 && equal != currentIndex()) {
        // The item's text is the box's text, so nothing the user typed changes.
        setCurrentIndex(equal);
    }
    QComboBox::showPopup();
}

}  // namespace windows
