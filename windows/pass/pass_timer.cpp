// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/pass_timer.h"

namespace windows {

// Wraps a single-shot QTimer connected once to whatever callback m_due holds, so start() swaps the
// callback and restarts the clock, and stop() drops both.
QtPassTimer::QtPassTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_due) {
            m_due();
        }
    });
}

void QtPassTimer::start(std::chrono::milliseconds delay, std::function<void()> due) {
    m_due = std::move(due);
    m_timer.start(delay);
}

void QtPassTimer::stop() {
    m_timer.stop();
    m_due = nullptr;
}

}  // namespace windows
