// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a test does while the main window's pass runs. Command1_Click returns only when the pass
// has ended, so the test's steps run from the event loop that waits for the pass: each step
// waits until its condition holds, then acts, in order. A step that waits too long fails the
// test and runs the script's way out, which must let the pass end.

#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace form1_test {

class PassScript {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    /// `wayOut` lets a held pass go and cancels it, should a step never come.
    explicit PassScript(Action wayOut) : m_wayOut(std::move(wayOut)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    }

    PassScript& then(const char* what, Condition ready, Action act) {
        m_steps.push_back({what, std::move(ready), std::move(act)});
        return *this;
    }

    /// Starts watching; the steps run once the event loop turns.
    void start() {
        m_deadline = QDeadlineTimer(kStepTimeoutMs);
        m_timer.start(kPollMs);
    }

    /// Every step ran.
    bool finished() const { return m_next == m_steps.size(); }
    /// The step that never came, or nullptr.
    const char* stuckAt() const { return m_stuck; }

private:
    static constexpr int kPollMs = 5;
    static constexpr int kStepTimeoutMs = 20000;

    struct Step {
        const char* what;
        Condition ready;
        Action act;
    };

    void poll() {
        while (m_next < m_steps.size() && m_stuck == nullptr) {
            Step& step = m_steps[m_next];
            if (!step.ready()) {
                if (m_deadline.hasExpired()) {
                    m_stuck = step.what;
                    m_timer.stop();
                    m_wayOut();
                }
                return;
            }
            ++m_next;
            m_deadline = QDeadlineTimer(kStepTimeoutMs);
            step.act();
        }
        m_timer.stop();
    }

    Action m_wayOut;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    const char* m_stuck = nullptr;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

}  // namespace form1_test
