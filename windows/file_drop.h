// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;
class QWidget;

namespace browser {
class FileBrowser;
}

namespace windows {

/// Takes files and folders dropped on `window`, or on any control in it, from a file manager:
/// a text/uri-list of file:// URLs. `dropped` gets their local paths, raw bytes, in the drop's
/// order, once the drop event has returned. The text boxes keep taking drops of text; files dropped
/// on them go to `dropped` too. Any other drop is refused. The drop is accepted as a link, or a
/// copy where the source offers no link, never as a move: a source that was told of a move would
/// remove what it moved.
///
/// Made with the window's controls (a control made later is not watched); a child of `window`.
/// While a pass runs its input blocker refuses the drag before this sees it.
class FileDropTarget final : public QObject {
public:
    FileDropTarget(QWidget* window, std::function<void(const std::vector<std::string>&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::vector<std::string>&)> m_dropped;
};

/// The local paths (raw bytes, percent-encoding undone byte for byte, so that a name that is not
/// UTF-8 comes through) of `data`'s file:// URLs on this machine; nothing when it holds none.
std::optional<std::vector<std::string>> droppedPaths(const QMimeData& data);

/// Shows files dropped on the window: a folder alone is opened; files are selected in their
/// folder as when handed over on the command line (sortChosenFiles, selectFilesByName); what
/// cannot be taken is said in a message box over `window`, in Japanese, as the window speaks.
void showDroppedFiles(browser::FileBrowser& browser, QWidget* window,
                      const std::vector<std::string>& paths);

}  // namespace windows
