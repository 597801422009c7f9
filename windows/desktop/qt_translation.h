// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace windows {

/// Loads Qt's own Japanese texts (the text boxes' context menu, the message boxes' buttons, ...)
/// from Qt's translations folder, whatever the session's language, as every word of the windows
/// is Japanese. Where they are not installed, Qt's English texts stay, without a message. Call
/// once after the application object exists; true when they were loaded.
bool installQtJapaneseTranslation();

}  // namespace windows
