// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

class QFileSystemWatcher;

namespace browser {

/// Watches one folder for entries that come, go or change (inotify, through Qt's watcher) and
/// says when the lists showing it are due to be read again: promptly after a change, and then
/// at most about once a second however often the folder changes (a sync client, a camera's
/// import). While held, nothing is due: what changed meanwhile is due once it is let go.
class FolderWatch final : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);

    /// Watches `folder` (raw bytes) instead of the folder before; nothing is due for it yet.
    void setFolder(const std::string& folder);
    /// A read of the folder has just been made: what changed before it is not due again.
    void markRead();

    /// Holds back what is due until release(); holds nest.
    void hold();
    void release();

signals:
    /// The lists are due to be read again.
    void due();
    /// A read was due while held, and waits for release() (for tests).
    void heldBack();

private:
    void changed();
    void fire();

    QFileSystemWatcher* m_watcher;
    QTimer m_timer;
    QElapsedTimer m_sinceRead;
    std::string m_folder;
    int m_holds = 0;
    bool m_waiting = false;
};

}  // namespace browser
