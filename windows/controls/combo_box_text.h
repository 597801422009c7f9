// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;

namespace windows {

/// Keeps an editable combo box's current item the item that equals its text, whenever there is
/// one: from now on (the text as it is now counts) and after every edit by the user. Its list then
/// opens on the item the box reads, and leaving the box after typing an item's exact text is not
/// taken for picking that item (Qt reports a pick when the text equals an item other than the
/// current one), so a handler of picks does not run a second time for what the edit already did.
/// Text that equals no item leaves the current item as it was.
void keepCurrentItemWithText(QComboBox* box);

}  // namespace windows
