// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace windows {

/// Asks an X11 desktop to leave `window` out of its task bar and pager (_NET_WM_STATE_SKIP_TASKBAR
/// and _NET_WM_STATE_SKIP_PAGER), which Qt does not do for a tool window of its own. Call it when
/// the window has been made and not yet mapped (from its show event): Qt adds its own states to
/// these when it maps it. Does nothing on other platforms, where the window's type says enough.
void keepOffTaskBar(QWindow* window);

}  // namespace windows
