// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an X11 window manager reads of a window's state: the names in its _NET_WM_STATE.

#include <xcb/xcb.h>

#include <QByteArrayList>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

namespace x11_window_state {

/// The atoms' names in `window`'s _NET_WM_STATE property, on the X server; empty elsewhere.
inline QByteArrayList states(QWindow* window) {
    // Elsewhere there is no X connection, and winId() would not name an X11 window.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return {};
    }
    const char name[] = "_NET_WM_STATE";
    // The 1 asks only for an atom that already exists; if the server has none, the reply carries
    // atom 0 instead of creating it. The length leaves out the terminating zero, so 13 characters
    // are sent.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (atom == nullptr) {
        return {};
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), atom->atom,
                         XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    std::free(atom);
    QByteArrayList names;
    // A window without the property answers with format 0, which leaves the list empty.
    if (property != nullptr && property->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
        const int count = xcb_get_property_value_length(property) / 4;
        for (int i = 0; i < count; ++i) {
            xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(
                connection, xcb_get_atom_name(connection, atoms[i]), nullptr);
            if (reply != nullptr) {
                // The name in the reply has no terminating zero, hence the explicit length; the
                // bytes are copied before the reply is freed.
                names << QByteArray(xcb_get_atom_name_name(reply),
                                    xcb_get_atom_name_name_length(reply));
                std::free(reply);
            }
        }
    }
    // `atoms` points into this reply, so it is freed only after the loop.
    std::free(property);
    return names;
}

}  // namespace x11_window_state
