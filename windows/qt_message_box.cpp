// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "windows/failure_details.h"

namespace windows {

void showMessageBox(QWidget* parent, const QString& text, const QString& title,
                    engine::MessageStyle style, const QString& details) {
    const QMessageBox::Icon icon =
        style == engine::MessageStyle::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
        // Return answers the box whatever was pressed before: 詳細を表示 keeps the focus once
        // clicked, and would take Return as a second click.
        for (auto* button : box.findChildren<QPushButton*>()) {
            if (button != box.button(QMessageBox::Ok)) {
                button->setAutoDefault(false);
            }
        }
    }
    box.setDefaultButton(QMessageBox::Ok);
    // The answer is never used; the box only has to be seen and dismissed.
    box.exec();
}

QtMessageBox::QtMessageBox(QWidget* parent) : m_parent(parent) {}

void QtMessageBox::showMessage(const std::string& text, const std::string& title,
                               engine::MessageStyle style) {
    // The QPointer gives null once the parent has been destroyed, and QMessageBox takes that as
    // having no parent.
    showMessageBox(m_parent.data(), QString::fromStdString(text), QString::fromStdString(title),
                   style);
}

void QtMessageBox::showFailure(const std::string& text, const std::string& title,
                               engine::MessageStyle style, int errorNumber,
                               const engine::FailureCause& cause) {
    showMessageBox(m_parent.data(), QString::fromStdString(text), QString::fromStdString(title),
                   style, failureDetails(errorNumber, cause));
}

}  // namespace windows
