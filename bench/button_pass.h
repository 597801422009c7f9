// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The renaming pass as a user runs it: the real main window on a folder, every file of its file
// list selected, the name boxes filled in, a click on 実行, and the wait until the box that ends
// the pass is shown.

#include <QString>
#include <string>

namespace bench {

/// What the user types and ticks before pressing 実行.
struct ButtonPass {
    std::string folder;
    QString textBefore = QStringLiteral("n");
    QString startText = QStringLiteral("1");
    QString extension = QStringLiteral("dat");
    bool keepOldFiles = true;
    /// How many entries the file list must show (all are selected); anything else throws.
    int expectedEntries = 0;
};

/// What one press of the button cost and how it ended.
struct ButtonPassResult {
    double seconds = 0;
    QString boxTitle;
    QString boxText;
};

/// Opens Form1 on `pass.folder` (untimed, until its first paint is done), fills it in, selects
/// every entry, then times from the click on Command1 to the moment the pass's message box is
/// shown, which the benchmark then closes as a user would. The refresh of the file list falls
/// inside that time, as it comes before the box. Needs a QApplication; throws
/// std::runtime_error when the window does not show the expected entries or no box comes.
ButtonPassResult pressExecute(const ButtonPass& pass);

}  // namespace bench
