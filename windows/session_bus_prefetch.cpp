// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/session_bus_prefetch.h"

#include <QDBusConnection>
#include <system_error>

namespace windows {

SessionBusPrefetch::SessionBusPrefetch() {
    try {
        // Qt keeps the session bus connection, made or failed, for every later caller on any
        // thread; a caller that comes while this one connects waits for the same attempt.
        m_opener = std::thread([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        // No thread to spare: the bridge opens the connection itself, as it would anyway.
    }
}

SessionBusPrefetch::~SessionBusPrefetch() {
    if (m_opener.joinable()) {
        m_opener.join();
    }
}

}  // namespace windows
