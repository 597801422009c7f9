// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

namespace windows {

/// Makes `box` show the beginning of its text whenever it loses the focus, as a box that lost
/// the focus does on the desktops the program follows: a value longer than a narrow box
/// (`-32768` in the start value's) then reads from its first character, not from where the
/// typing stopped. Opening the box's own list does not count as losing the focus.
void showBeginningWhenUnfocused(QLineEdit* box);

}  // namespace windows
