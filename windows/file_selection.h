// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class QString;
class QWidget;

namespace browser {
class FileBrowser;
}

namespace windows {

/// Selects exactly the files `names` (bare names, raw bytes) in the file list's folder, as files
/// chosen in a file manager arrive. The file type stays when it shows every one of them, so a
/// user who narrowed the list keeps it; when it hides one, Combo1 goes back to its first item,
/// which shows every file, as the window opens, and the folder is read again for it. Names the
/// list does not show even then are passed over.
void selectFilesByName(browser::FileBrowser& browser, const std::vector<std::string>& names);

/// Tells, in a message box over `window` that returns when dismissed, why the files named in
/// `refusals` (a line for each, as the command line reports them) were not selected.
void showRefusedFiles(QWidget* window, const QString& refusals);

}  // namespace windows
