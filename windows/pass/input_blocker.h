// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace windows {

/// While it lives, no input reaches `window` or any control in it: no click, key, wheel, touch,
/// drop or context menu, and the window does not close. It goes on painting and answering the
/// desktop, and looks no different. Other top-level windows (the help window, the About box, a
/// message box or the progress window) are not touched.
class InputBlocker final : public QObject {
public:
    explicit InputBlocker(QWidget* window);
    ~InputBlocker() override;
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

}  // namespace windows
