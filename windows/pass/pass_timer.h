// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace windows {

/// The clock that decides when a long pass shows its progress window. The program's is a
/// QTimer; a test gives its own and moves time by hand, so that "after a second and not before"
/// does not depend on how fast the machine is.
class PassTimer {
public:
    virtual ~PassTimer() = default;

    /// Calls `due` once, on the user-interface thread, when `delay` has passed from now, unless
    /// stop() comes first. Starting again replaces what was started before.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> due) = 0;
    virtual void stop() = 0;
};

/// The real clock.
class QtPassTimer final : public PassTimer {
public:
    QtPassTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> due) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_due;
};

}  // namespace windows
