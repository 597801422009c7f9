// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/background_pass.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "engine/pass.h"
#include "engine/pass_progress.h"
#include "windows/pass/busy_cursor.h"
#include "windows/pass/input_blocker.h"
#include "windows/pass/pass_progress_window.h"
#include "windows/qt_message_box.h"

namespace windows {

namespace {

/// What the pass's thread needs done on the user-interface thread, done there while it waits.
class UserInterfaceSide final : public engine::MessageSink {
public:
    UserInterfaceSide(QWidget* window, engine::PassProgress& progress,
                      const std::function<void()>& refreshFileList)
        : m_window(window), m_boxes(window), m_progress(progress), m_refresh(refreshFileList) {}

    /// Shows the progress window, unless the pass has begun to end meanwhile.
    void showProgress() {
        if (m_ending || m_progressWindow != nullptr) {
            return;
        }
        // The arrow stays beside the wait sign, as the window now takes clicks.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        m_progressWindow = std::make_unique<PassProgressWindow>(m_progress, m_window);
        m_progressWindow->show();
    }

    /// Called from the pass's thread: a message box, once the progress window is gone.
    void showMessage(const std::string& text, const std::string& title,
                     engine::MessageStyle style) override {
        onUserInterface([&] {
            endProgress();
            m_busy.release();
            m_boxes.showMessage(text, title, style);
        });
    }
    void showFailure(const std::string& text, const std::string& title, engine::MessageStyle style,
                     int errorNumber, const engine::FailureCause& cause) override {
        onUserInterface([&] {
            endProgress();
            m_busy.release();
            m_boxes.showFailure(text, title, style, errorNumber, cause);
        });
    }

    /// Called from the pass's thread; throws what the refresh threw.
    void refreshFileList() { rethrowing(m_refresh); }

    void endProgress() {
        m_ending = true;
        if (m_progressWindow != nullptr) {
            m_progressWindow->finish();
            m_progressWindow.reset();
        }
    }

private:
    template <typename Work>
    void onUserInterface(Work work) {
        QMetaObject::invokeMethod(m_window, work, Qt::BlockingQueuedConnection);
    }

    /// `work` done on the user-interface thread; what it throws is thrown on here.
    void rethrowing(const std::function<void()>& work) {
        std::exception_ptr failure;
        onUserInterface([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    QPointer<QWidget> m_window;
    QtMessageBox m_boxes;
    engine::PassProgress& m_progress;
    const std::function<void()>& m_refresh;
    BusyCursor m_busy;
    std::unique_ptr<PassProgressWindow> m_progressWindow;
    bool m_ending = false;
};

}  // namespace

void runPassInBackground(QWidget* window, const std::function<engine::PassRequest()>& readControls,
                         engine::FileSystem& files, const std::function<void()>& refreshFileList,
                         PassTimer& timer, engine::PassJournal& journal) {
    // The controls are read here, on the user-interface thread, before the pass's thread starts;
    // what the reading throws is thrown again inside the pass, whose one handler reports it.
    engine::PassRequest request;
    std::exception_ptr readFailure;
    try {
        request = readControls();
    } catch (...) {
        readFailure = std::current_exception();
    }
    runInBackground(window, refreshFileList, timer,
                    [&](engine::MessageSink& messages, const std::function<void()>& refresh,
                        engine::PassProgress& progress) {
                        engine::runPass(
                            [&] {
                                if (readFailure) {
                                    std::rethrow_exception(readFailure);
                                }
                                return request;
                            },
                            files, messages, refresh, &progress, &journal);
                    });
}

void runInBackground(QWidget* window, const std::function<void()>& refreshFileList,
                     PassTimer& timer, const BackgroundWork& work) {
    engine::PassProgress progress;
    const InputBlocker blocker(window);
    UserInterfaceSide userInterface(window, progress, refreshFileList);
    timer.start(kProgressDelay, [&userInterface] { userInterface.showProgress(); });

    // Not a QEventLoop: one that the program's quit ends early would leave the pass waiting for
    // a message box that no loop shows, and this thread waiting for the pass.
    std::atomic<bool> ended{false};
    const std::jthread pass([&] {
        const std::function<void()> refresh = [&] { userInterface.refreshFileList(); };
        work(userInterface, refresh, progress);
        ended.store(true);
        // Wakes the loop below.
        const auto wake = [] {};
        QMetaObject::invokeMethod(window, wake, Qt::QueuedConnection);
    });
    while (!ended.load()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    timer.stop();
    userInterface.endProgress();
}

}  // namespace windows
