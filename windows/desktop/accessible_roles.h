// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace windows {

/// Tells Qt's accessibility what the program's own widget classes are, which it cannot tell by
/// itself: the main and help windows are windows, the About box a dialog, the clickable picture
/// a button that can be pressed, and a combo box is named by its accessible name, not its text.
/// Every window calls it when made; the first call does the work.
void installAccessibleRoles();

}  // namespace windows
