// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace windows {

/// Tells Qt's accessibility what the program's own widget classes are, which it cannot tell by
/// itself: the main and help windows are windows, the About box a dialog, and the clickable
/// picture a button that can be pressed. Every window calls it when made; the first call does
/// the work.
void installAccessibleRoles();

}  // namespace windows
