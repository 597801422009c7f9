// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests share: a window's controls by name, typing over a box as a user does,
// the file list's names and selection as a user reads them, the open windows, and a hand that
// answers the next modal message box the way a user would, noting what it showed.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "browser/file_list.h"

namespace form1_test {

/// The control named `name` in `window`; ends the test program when there is none, as no test
/// can go on without it.
template <typename Control = QWidget>
Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("%s has no %s", qPrintable(window.objectName()), name);
    }
    return found;
}

/// Replaces a box's text as a user does: selects all and types over it, deletes it for an empty
/// text, and has the input method commit text that no key types, such as Japanese.
inline void typeOver(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
    } else if (text.toLatin1() == text.toUtf8()) {
        QTest::keyClicks(box, text);
    } else {
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(box, &committed);
    }
}

/// The names the file list shows, top to bottom, decoded as the list shows them.
inline QStringList entries(const browser::FileList& file1) {
    QStringList names;
    for (int row = 0; row < file1.count(); ++row) {
        names << QFile::decodeName(QByteArray::fromStdString(file1.name(row)));
    }
    return names;
}

/// How many entries of the file list are selected.
inline int selectedCount(const browser::FileList& file1) {
    int count = 0;
    for (int row = 0; row < file1.count(); ++row) {
        count += file1.isSelected(row) ? 1 : 0;
    }
    return count;
}

/// The open top-level windows named `name`.
inline QList<QWidget*> openWindows(const QString& name) {
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
            found << window;
        }
    }
    return found;
}

/// The one open window named `name`, or null when there is none or more than one.
inline QWidget* theOpenWindow(const QString& name) {
    const QList<QWidget*> found = openWindows(name);
    return found.size() == 1 ? found.front() : nullptr;
}

/// What a message box showed the user.
struct SeenMessage {
    QString text;
    QString title;
    QString details;  ///< under the box's button for them; empty when it has none
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool busyCursorShown = false;
    QString defaultButton;  ///< the text of a question's default button
};

/// Watches for message boxes while it lives: as soon as one is shown it notes what it shows and
/// presses its OK button (a question: Return, which presses its default button), so that a
/// click that opens a modal box returns to the test.
class MessageBoxAnswerer : public QObject {
public:
    /// `whileShown`, when given, is called as each box is answered, to note what the window
    /// shows behind it.
    explicit MessageBoxAnswerer(std::function<void()> whileShown = {})
        : m_whileShown(std::move(whileShown)) {
        qApp->installEventFilter(this);
    }
    ~MessageBoxAnswerer() override { qApp->removeEventFilter(this); }

    const QList<SeenMessage>& seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                // Answered from the box's own event loop, once it runs.
                QMetaObject::invokeMethod(
                    this, [this, box = QPointer<QMessageBox>(box)] { answer(box); },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(QMessageBox* box) {
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        SeenMessage message;
        message.text = box->text();
        message.title = box->windowTitle();
        message.details = box->detailedText();
        message.icon = box->icon();
        message.buttons = static_cast<int>(box->buttons().size());
        message.busyCursorShown = QApplication::overrideCursor() != nullptr;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok == nullptr && box->defaultButton() != nullptr) {
            message.defaultButton = box->defaultButton()->text();
        }
        m_seen.append(message);
        if (m_whileShown) {
            m_whileShown();
        }
        if (ok == nullptr && box->defaultButton() != nullptr) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (ok != nullptr) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->reject();
        }
    }

    QList<SeenMessage> m_seen;
    std::function<void()> m_whileShown;
};

/// Ends a QApplication::exec() that has run too long, so that a fault fails the test instead of
/// hanging it.
class Deadline {
public:
    Deadline() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_expired = true;
            QApplication::exit(99);
        });
        m_timer.start(10000);
    }
    bool expired() const { return m_expired; }

private:
    QTimer m_timer;
    bool m_expired = false;
};

}  // namespace form1_test
