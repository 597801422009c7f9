// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The top-level window a test waits for on an X display, found by its title, for the helpers
// that drive a program the test did not start itself.

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace x11_window {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

inline xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline std::string title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                         xcb_atom_t utf8) {
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, utf8, 0, 1024), nullptr));
    if (!reply) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

inline bool viewable(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

/// The shown top-level window titled `wanted`, if there is one now.
inline std::optional<xcb_window_t> findWindow(xcb_connection_t* connection, xcb_window_t root,
                                              const std::string& wanted) {
    const xcb_atom_t name = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (title(connection, children[i], name, utf8) == wanted &&
            viewable(connection, children[i])) {
            return children[i];
        }
    }
    return std::nullopt;
}

/// Waits, on the display's own events, until the window is there.
inline std::optional<xcb_window_t> awaitWindow(xcb_connection_t* connection, xcb_window_t root,
                                               const std::string& wanted) {
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);
    for (;;) {
        if (const auto window = findWindow(connection, root, wanted)) {
            return window;
        }
        const auto event = owned(xcb_wait_for_event(connection));
        if (!event) {
            return std::nullopt;
        }
        // A window made from now on says when its title changes, which may come after its map.
        if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &events);
            xcb_flush(connection);
        }
    }
}

}  // namespace x11_window
