// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/file_drop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "browser/file_browser.h"
#include "windows/chosen_files.h"
#include "windows/file_selection.h"

namespace windows {

namespace {

bool isLocalFileUrl(const QUrl& url) {
    return url.scheme() == QLatin1String("file") &&
           (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
}

/// What the drop is taken as: never a move, which a source would finish by removing the files.
void acceptWithoutMove(QDropEvent* event) {
    event->setDropAction(event->possibleActions().testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                           : Qt::CopyAction);
    event->accept();
}

}  // namespace

std::optional<std::vector<std::string>> droppedPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (!isLocalFileUrl(url)) {
            continue;
        }
        // The encoded path holds the name's bytes as they are; the decoded text would have
        // replaced those that are not UTF-8.
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty()) {
            paths.push_back(bytes.toStdString());
        }
    }
    if (paths.empty()) {
        return std::nullopt;
    }
    return paths;
}

FileDropTarget::FileDropTarget(QWidget* window,
                               std::function<void(const std::vector<std::string>&)> dropped)
    : QObject(window), m_dropped(std::move(dropped)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // The text boxes take drops themselves, before the window would see them.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->acceptDrops()) {
            control->installEventFilter(this);
        }
    }
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const auto paths = droppedPaths(*drop->mimeData());
    if (!paths) {
        // Text for a text box goes on to it; anything else is no drop for the window.
        return false;
    }
    acceptWithoutMove(drop);
    if (type == QEvent::Drop) {
        // Once the drop has returned: the source waits for its answer, and a message box
        // would hold that answer as long as it is up.
        QMetaObject::invokeMethod(
            this, [this, dropped = *paths] { m_dropped(dropped); }, Qt::QueuedConnection);
    }
    return true;
}

void showDroppedFiles(browser::FileBrowser& browser, QWidget* window,
                      const std::vector<std::string>& paths) {
    const ChosenFiles chosen = sortChosenFiles(paths, "/");
    if (!browser.openFolder(chosen.folder)) {
        return;
    }
    if (!chosen.names.empty()) {
        selectFilesByName(browser, chosen.names);
    }
    if (!chosen.refused.empty()) {
        showRefusedFiles(window, refusalsText(chosen, Language::Japanese));
    }
}

}  // namespace windows
