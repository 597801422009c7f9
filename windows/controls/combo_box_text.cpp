// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/combo_box_text.h"

#include <QComboBox>
#include <QLineEdit>

namespace windows {

namespace {

void selectItemEqualToText(QComboBox* box) {
    const int equal = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (equal >= 0 && equal != box->currentIndex()) {
        // The item's text is the box's text: what the user typed, and where, stays.
        box->setCurrentIndex(equal);
    }
}

}  // namespace

void keepCurrentItemWithText(QComboBox* box) {
    selectItemEqualToText(box);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box,
                     [box] { selectItemEqualToText(box); });
}

}  // namespace windows
