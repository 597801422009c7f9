// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_watch.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <algorithm>

namespace browser {

namespace {

// A change is let settle this long, so that a burst of them (a copy of many files) is one read.
constexpr qint64 kSettle = 50;
// At most one read a second for a folder that keeps changing.
constexpr qint64 kLeastBetweenReads = 1000;

}  // namespace

FolderWatch::FolderWatch(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FolderWatch::fire);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::changed);
    m_sinceRead.start();
}

void FolderWatch::setFolder(const std::string& folder) {
    if (folder != m_folder) {
        if (!m_watcher->directories().isEmpty()) {
            m_watcher->removePaths(m_watcher->directories());
        }
        m_folder = folder;
        // A folder that cannot be watched (no inotify watches left) is still shown; F5 reads it.
        m_watcher->addPath(QFile::decodeName(QByteArray::fromStdString(folder)));
    }
    markRead();
}

void FolderWatch::markRead() {
    m_timer.stop();
    m_waiting = false;
    m_sinceRead.restart();
}

void FolderWatch::hold() {
    ++m_holds;
}

void FolderWatch::release() {
    if (m_holds > 0 && --m_holds == 0 && m_waiting) {
        m_waiting = false;
        changed();
    }
}

void FolderWatch::changed() {
    if (m_timer.isActive()) {
        return;
    }
    m_timer.start(static_cast<int>(std::max(kSettle, kLeastBetweenReads - m_sinceRead.elapsed())));
}

void FolderWatch::fire() {
    if (m_holds > 0) {
        m_waiting = true;
        emit heldBack();
        return;
    }
    emit due();
}

}  // namespace browser
