// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the real program (LD_PRELOAD) by restart_after_kill_test: works its windows as a
// user would, as ZURARIO_TEST_DRIVE says.
//
//   number-keep, number-move  once the main window shows: n and dat typed into the name boxes,
//                             keep ticked or not, Ctrl+A in the file list, a click on 実行
//   answer-return             every message box answered with Return on its window, as the
//                             keyboard gives it: the start-up question takes its default button
//   answer-leave              the start-up question answered with a click on そのまま, any
//                             other box with Return
//
// In the answer modes, once a box other than the question has been answered and the program is
// back in its main event loop, 終了 is clicked: the program ends as a user ends it.
//
// Says what it sees on standard output, a line each, straight to the descriptor: "window" when
// the main window shows, "selected N" and "pass" before the click on 実行, "box TITLE" for each
// message box (after the question's, "focus TEXT": the button the keyboard is on), "closing"
// before 終了.
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void say(const QString& line) {
    const QByteArray text = line.toUtf8() + '\n';
    if (::write(STDOUT_FILENO, text.constData(), static_cast<size_t>(text.size())) < 0) {
        ::_exit(3);  // the test has stopped listening
    }
}

const QString kQuestionTitle = QStringLiteral("確認");

class Driver final : public QObject {
public:
    explicit Driver(std::string drive) : m_drive(std::move(drive)) {
        // Looks often, acts only once the program is back in its main loop with no box up.
        m_idle.setInterval(20);
        connect(&m_idle, &QTimer::timeout, this, &Driver::closeWhenIdle);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->objectName() == QLatin1String("Form1") && m_form1 == nullptr) {
            m_form1 = widget;
            say(QStringLiteral("window"));
            if (m_drive.starts_with("number-")) {
                QTimer::singleShot(0, this, &Driver::number);
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Answered from the box's own event loop, once it runs.
            QMetaObject::invokeMethod(
                this, [this, box = QPointer<QMessageBox>(box)] { answer(box); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void number() {
        const bool keep = m_drive == "number-keep";
        for (const char* name : {"Text1", "Text3"}) {
            auto* text = m_form1->findChild<QLineEdit*>(QLatin1String(name));
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, std::strcmp(name, "Text1") == 0 ? "n" : "dat");
        }
        auto* check1 = m_form1->findChild<QCheckBox*>(QStringLiteral("Check1"));
        if (check1->isChecked() != keep) {
            check1->click();
        }
        auto* file1 = m_form1->findChild<QAbstractItemView*>(QStringLiteral("File1"));
        file1->setFocus();
        QTest::keyClick(file1, Qt::Key_A, Qt::ControlModifier);
        say(QStringLiteral("selected %1").arg(file1->selectionModel()->selectedRows().size()));
        say(QStringLiteral("pass"));
        // Returns once the pass has ended, or never when the test kills the program in it.
        QTest::mouseClick(m_form1->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    }

    void answer(QMessageBox* box) {
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        say(QStringLiteral("box ") + box->windowTitle());
        const bool question = box->windowTitle() == kQuestionTitle;
        if (question) {
            auto* focused = qobject_cast<QAbstractButton*>(box->focusWidget());
            say(QStringLiteral("focus ") + (focused != nullptr ? focused->text() : QString()));
        }
        if (question && m_drive == "answer-leave") {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QStringLiteral("そのまま")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            say(QStringLiteral("no そのまま button"));
            return;
        }
        if (!m_drive.starts_with("answer-")) {
            box->reject();  // a number run is meant to be killed before any box
            return;
        }
        // Through the platform's input, as a key pressed on the keyboard reaches the box.
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        if (!question) {
            m_idle.start();
        }
    }

    void closeWhenIdle() {
        if (QThread::currentThread()->loopLevel() != 1 ||
            QApplication::activeModalWidget() != nullptr || m_form1 == nullptr) {
            return;
        }
        m_idle.stop();
        say(QStringLiteral("closing"));
        QTest::mouseClick(m_form1->findChild<QPushButton*>(QStringLiteral("Command4")),
                          Qt::LeftButton);
    }

    std::string m_drive;
    QPointer<QWidget> m_form1;
    QTimer m_idle;
};

void startDriving() {
    const char* drive = std::getenv("ZURARIO_TEST_DRIVE");
    if (drive != nullptr && *drive != '\0') {
        qApp->installEventFilter(new Driver(drive));
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)
