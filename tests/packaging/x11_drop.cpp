// SPDX-License-Identifier: GPL-3.0-or-later
// x11_drop: drags files onto the shown top-level window of the given title and drops them on its
// middle through the X drag-and-drop protocol (XDND, version 5), as a file manager does: their
// file:// URLs as text/uri-list, offered for a copy, from a window of its own that owns the drag's
// selection and hands the URLs over when the target asks for them.
//
//   x11_drop TITLE PATH...
//
// Ends with status 0 once the target has finished a drop it took, 3 when it turned the drag or
// the drop down, 1 when the display failed.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/packaging/x11_window.h"

namespace {

using x11_window::atom;
using x11_window::owned;

constexpr uint32_t kVersion = 5;

struct Atoms {
    explicit Atoms(xcb_connection_t* c)
        : aware(atom(c, "XdndAware")),
          selection(atom(c, "XdndSelection")),
          enter(atom(c, "XdndEnter")),
          position(atom(c, "XdndPosition")),
          status(atom(c, "XdndStatus")),
          leave(atom(c, "XdndLeave")),
          drop(atom(c, "XdndDrop")),
          finished(atom(c, "XdndFinished")),
          copy(atom(c, "XdndActionCopy")),
          uriList(atom(c, "text/uri-list")),
          targets(atom(c, "TARGETS")) {}
    xcb_atom_t aware, selection, enter, position, status, leave, drop, finished, copy, uriList,
        targets;
};

/// The text/uri-list of `paths`: each byte of a name as it is, percent-encoded where a URL asks.
std::string uriList(const std::vector<std::string>& paths) {
    static const char hex[] = "0123456789ABCDEF";
    std::string list;
    for (const std::string& path : paths) {
        list += "file://";
        for (const unsigned char byte : path) {
            const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                               (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' ||
                               byte == '_' || byte == '.' || byte == '~';
            if (plain) {
                list += static_cast<char>(byte);
            } else {
                list += '%';
                list += hex[byte >> 4];
                list += hex[byte & 15];
            }
        }
        list += "\r\n";
    }
    return list;
}

void sendMessage(xcb_connection_t* c, xcb_window_t to, xcb_atom_t type,
                 const std::vector<uint32_t>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = type;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i) {
        event.data.data32[i] = data[i];
    }
    xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

/// Answers the target's request for the drag's data: the URLs, or the one type they come in.
void answer(xcb_connection_t* c, const Atoms& atoms, const xcb_selection_request_event_t& request,
            const std::string& list) {
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.target == atoms.uriList) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, atoms.uriList, 8,
                            static_cast<uint32_t>(list.size()), list.data());
    } else if (request.target == atoms.targets) {
        const xcb_atom_t offered[] = {atoms.targets, atoms.uriList};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                            32, 2, offered);
    } else {
        property = XCB_ATOM_NONE;
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_drop TITLE PATH...\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "x11_drop: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    const Atoms atoms(c);
    const std::string list = uriList(std::vector<std::string>(argv + 2, argv + argc));

    // The drag's source: a window of its own, never shown, that owns the drag's selection.
    const xcb_window_t source = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, source, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, source, atoms.selection, XCB_CURRENT_TIME);

    const auto target = x11_window::awaitWindow(c, root, argv[1]);
    if (!target) {
        std::fprintf(stderr, "x11_drop: the display went away before %s was shown\n", argv[1]);
        return 1;
    }
    const auto aware = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, *target, atoms.aware, XCB_ATOM_ATOM, 0, 1), nullptr));
    if (!aware || xcb_get_property_value_length(aware.get()) == 0) {
        std::fprintf(stderr, "x11_drop: %s takes no drops (no XdndAware)\n", argv[1]);
        return 3;
    }
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, *target), nullptr));
    const auto middle = owned(xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, *target, root, static_cast<int16_t>(geometry->width / 2),
                                  static_cast<int16_t>(geometry->height / 2)),
        nullptr));
    const uint32_t at =
        (static_cast<uint32_t>(middle->dst_x) << 16) | static_cast<uint16_t>(middle->dst_y);

    sendMessage(c, *target, atoms.enter, {source, kVersion << 24, atoms.uriList, 0, 0});
    sendMessage(c, *target, atoms.position, {source, 0, at, XCB_CURRENT_TIME, atoms.copy});
    bool dropped = false;
    while (const auto event = owned(xcb_wait_for_event(c))) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            answer(c, atoms, *reinterpret_cast<const xcb_selection_request_event_t*>(event.get()),
                   list);
            continue;
        }
        if (type != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        const bool accepted = (message->data.data32[1] & 1) != 0;
        if (message->type == atoms.status && !dropped) {
            if (!accepted) {
                sendMessage(c, *target, atoms.leave, {source, 0, 0, 0, 0});
                std::fprintf(stderr, "x11_drop: %s turned the drag down\n", argv[1]);
                return 3;
            }
            sendMessage(c, *target, atoms.drop, {source, 0, XCB_CURRENT_TIME, 0, 0});
            dropped = true;
        } else if (message->type == atoms.finished) {
            if (!accepted) {
                std::fprintf(stderr, "x11_drop: %s turned the drop down\n", argv[1]);
                return 3;
            }
            xcb_disconnect(c);
            return 0;
        }
    }
    std::fprintf(stderr, "x11_drop: the display went away during the drag\n");
    return 1;
}
