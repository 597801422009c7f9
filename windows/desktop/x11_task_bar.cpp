// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/desktop/x11_task_bar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <vector>

namespace windows {

namespace {

// Adds two state atoms to a window's property over the X connection Qt already has open.
// keepOffTaskBar first makes sure there is an X server to talk to, then has internAtom turn each
// name into its number, waiting for the server's reply each time. A failed reply becomes
// XCB_ATOM_NONE, and one such result leaves the property untouched.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

void keepOffTaskBar(QWindow* window) {
    // The offscreen platform may offer the same interface, with no X server behind it.
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                      internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || states[0] == XCB_ATOM_NONE || states[1] == XCB_ATOM_NONE) {
        return;
    }
    // Appending keeps states already set. The 32 is the bits per item, and the length counts
    // items, here 2, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // xcb only queues the change; the flush sends it now.
    xcb_flush(connection);
}

}  // namespace windows
