// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the renaming pass through the main window, for a test that kills it while the progress
// window is up.
//
//   button_runner FOLDER keep|move
//
// Opens Form1 on FOLDER (offscreen unless told), selects every file, types n, 1 and dat, and
// presses 実行, with the progress window's clock told that its second has passed at once. Writes
// "progress" to standard output when the progress window shows and "ended" when the pass's message
// box does, each on a line of its own and straight to the descriptor.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "browser/file_list.h"
#include "windows/form1.h"
#include "windows/pass/pass_timer.h"

namespace {

void say(const char* line) {
    const std::string text = std::string(line) + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        ::_exit(3);  // the test has stopped listening
    }
}

/// A second that passes at the next turn of the event loop.
class AtOnce final : public windows::PassTimer {
public:
    void start(std::chrono::milliseconds, std::function<void()> due) override {
        m_due = std::move(due);
        QTimer::singleShot(0, [this] {
            if (m_due) {
                m_due();
            }
        });
    }
    void stop() override { m_due = nullptr; }

private:
    std::function<void()> m_due;
};

/// Says when the progress window and the message box show, and answers the box.
class Watcher final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        if (watched->objectName() == QLatin1String("PassProgressWindow")) {
            say("progress");
        } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            say("ended");
            QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "keep") != 0 && std::strcmp(argv[2], "move") != 0)) {
        std::fprintf(stderr, "usage: button_runner FOLDER keep|move\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Watcher watcher;
    app.installEventFilter(&watcher);
    windows::Form1 form(argv[1]);
    form.setPassTimer(std::make_unique<AtOnce>());
    form.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("n"));
    form.findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("dat"));
    form.findChild<QCheckBox*>(QStringLiteral("Check1"))
        ->setChecked(std::strcmp(argv[2], "keep") == 0);
    form.findChild<browser::FileList*>(QStringLiteral("File1"))->selectAll();
    form.show();
    QTimer::singleShot(0, [&form] {
        form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QApplication::quit();
    });
    return QApplication::exec();
}
