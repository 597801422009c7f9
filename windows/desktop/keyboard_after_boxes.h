// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace windows {

/// Gives `window` the keyboard back whenever a dialog box over it (a message box, a question)
/// has closed and no other box is up: under a window manager that would do it anyway, and
/// without one, where the keyboard would otherwise stay with no window until a click. Lasts as
/// long as `window`.
void giveKeyboardBackAfterBoxes(QWidget& window);

/// Lets `window` show the focus mark from the start, as after a Tab: a window that opens with
/// the focus in a control says so, as the keyboard works there at once.
void showFocusMarkFromStart(QWidget& window);

}  // namespace windows
