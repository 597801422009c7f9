// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/button_pass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <stdexcept>

#include "browser/file_list.h"
#include "windows/form1.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// 600,000 ms, ten minutes. Each waitUntil call starts its own count, so the wait for the box and
// the wait for its closing don't share one allowance.
constexpr int kBoxTimeoutMs = 10 * 60 * 1000;

/// Notes the moment the first message box is shown, with its texts, and closes it on the next
/// turn of the event loop: the benchmark is the user who presses OK at once.
class BoxWatcher final : public QObject {
public:
    // The filter sits on the application because the box does not exist yet: it sees the Show
    // event of whichever widget comes up.
    BoxWatcher() { qApp->installEventFilter(this); }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    bool seen() const { return m_seen; }
    // QPointer turns null when the box is destroyed, so a box that is merely hidden does not count
    // as closed yet.
    bool closed() const { return m_seen && m_box.isNull(); }
    Clock::time_point shownAt() const { return m_shownAt; }
    const QString& title() const { return m_title; }
    const QString& text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first box is timed and dismissed; a later one would stay open.
        if (event->type() == QEvent::Show && !m_seen) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                // The clock is read before the texts are copied, to keep that work out of the
                // figure.
                m_shownAt = Clock::now();
                m_seen = true;
                m_title = box->windowTitle();
                m_text = box->text();
                m_box = box;
                // Queued, as the box is still handling its own Show event here; accept runs once
                // control is back in an event loop, a nested one included.
                QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
            }
        }
        // False passes the event on, so the box still appears normally.
        return false;
    }

private:
    bool m_seen = false;
    QPointer<QMessageBox> m_box;
    Clock::time_point m_shownAt;
    QString m_title;
    QString m_text;
};

// Matches object name and type together: a control of another type under that name throws just as
// a missing one does.
template <typename Control>
Control* control(QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("Form1 has no ") + name);
    }
    return found;
}

void waitUntil(const std::function<bool()>& done, const char* what) {
    const QDeadlineTimer deadline(kBoxTimeoutMs);
    while (!done()) {
        // Checked only between turns of the event loop, and after done(), so a condition met at
        // the last moment still succeeds.
        if (deadline.hasExpired()) {
            throw std::runtime_error(what);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

}  // namespace

ButtonPassResult pressExecute(const ButtonPass& pass) {
    windows::Form1 window(pass.folder);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        throw std::runtime_error("Form1 was not shown");
    }
    control<QLineEdit>(window, "Text1")->setText(pass.textBefore);
    control<QComboBox>(window, "Combo2")->setCurrentText(pass.startText);
    control<QLineEdit>(window, "Text3")->setText(pass.extension);
    control<QCheckBox>(window, "Check1")->setChecked(pass.keepOldFiles);
    auto* file1 = control<browser::FileList>(window, "File1");
    file1->selectAll();
    // The first and last rows stand for the whole selection.
    if (file1->count() != pass.expectedEntries || !file1->isSelected(0) ||
        !file1->isSelected(file1->count() - 1)) {
        throw std::runtime_error("File1 shows " + std::to_string(file1->count()) +
                                 " entries, not " + std::to_string(pass.expectedEntries) +
                                 " all selected, in " + pass.folder);
    }
    auto* command1 = control<QPushButton>(window, "Command1");
    // Whatever the set-up left to paint is painted before the clock starts.
    QCoreApplication::processEvents();

    // Must exist before the click, which may itself run the pass and show the box before it
    // returns.
    BoxWatcher box;
    const Clock::time_point start = Clock::now();
    QTest::mouseClick(command1, Qt::LeftButton);
    waitUntil([&] { return box.seen(); }, "the pass showed no message box");
    ButtonPassResult result;
    // Taken from the watcher's time stamp, so the time spent dismissing the box and returning here
    // is not counted.
    result.seconds = std::chrono::duration<double>(box.shownAt() - start).count();
    result.boxTitle = box.title();
    result.boxText = box.text();
    // The window and the watcher are locals, so the box has to be gone before they are destroyed.
    waitUntil([&] { return box.closed(); }, "the message box did not close");
    return result;
}

}  // namespace bench
