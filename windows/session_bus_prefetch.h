// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace windows {

/// Opens the connection to the desktop's session bus on a thread of its own, while the main
/// window is being made.
///
/// Qt's accessibility bridge, which lets screen readers see the windows, opens that connection
/// the first time a widget reports a change, and the main window's first group box caption
/// does so while the window is still being built: the window then waits for the connection,
/// and where no session bus runs, for the bus library's attempt to start one. Opened here
/// first, the bridge finds the connection made (or known to have failed). Make one once the
/// application object exists; it waits for its thread when destroyed.
class SessionBusPrefetch {
public:
    SessionBusPrefetch();
    ~SessionBusPrefetch();
    SessionBusPrefetch(const SessionBusPrefetch&) = delete;
    SessionBusPrefetch& operator=(const SessionBusPrefetch&) = delete;

private:
    std::thread m_opener;
};

}  // namespace windows
