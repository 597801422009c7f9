// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace windows {

/// Shows the wait cursor over the whole program for as long as it lives, or until release():
/// while a pass runs the window paints but takes no input, and the cursor tells the user why.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    /// Gives the user back the ordinary cursor, for instance before a message box asks for a
    /// click. Later calls do nothing.
    void release() {
        if (m_active) {
            m_active = false;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    bool m_active = true;
};

}  // namespace windows
