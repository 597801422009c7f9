// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the real program (LD_PRELOAD) by program_end_check.sh: once the main window has
// painted, presses 終了(閉じる) as a user would and writes the moment to standard error
// ("closing at SECONDS", the real-time clock), from which the script times the process's end.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class CloseAfterPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_pressed &&
            watched->objectName() == QLatin1String("Form1")) {
            m_pressed = true;
            auto* form1 = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, form1, [form1] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::fprintf(stderr, "closing at %.6f\n",
                             std::chrono::duration<double>(now).count());
                std::fflush(stderr);
                form1->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
            });
        }
        return false;
    }

private:
    bool m_pressed = false;
};

void watchForTheFirstPaint() {
    qApp->installEventFilter(new CloseAfterPaint);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)
