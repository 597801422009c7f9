// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/yes_no_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace windows {

// Asks a yes or no question in a modal box and returns true only for Yes.
bool askYesOrNo(QWidget* window, const QString& title, const QString& text, DefaultAnswer answer) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, window);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(answer == DefaultAnswer::kYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape or closing the box counts as No even when Yes is the default, so dismissing it gives
    // false.
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace windows
