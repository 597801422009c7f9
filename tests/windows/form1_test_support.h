// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the main window's tests share: a hand that answers the next modal message box the way a
// user would, noting what it showed.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace form1_test {

/// What a message box showed the user.
struct SeenMessage {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool busyCursorShown = false;
};

/// Watches for modal message boxes while it lives, notes each one and presses its OK button,
/// so that a click that opens a box returns to the test.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }

    const QList<SeenMessage>& seen() const { return m_seen; }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        SeenMessage message;
        message.text = box->text();
        message.title = box->windowTitle();
        message.icon = box->icon();
        message.buttons = static_cast<int>(box->buttons().size());
        message.busyCursorShown = QApplication::overrideCursor() != nullptr;
        m_seen.append(message);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok != nullptr) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->reject();
        }
    }

    QTimer m_timer;
    QList<SeenMessage> m_seen;
};

}  // namespace form1_test
