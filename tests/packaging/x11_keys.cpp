// SPDX-License-Identifier: GPL-3.0-or-later
// x11_keys: waits on the X display for a shown top-level window of the given title, gives it the
// keyboard focus and types keys into it and clicks in it, as a user would, for a test that drives
// a program it did not start itself. The input is the server's own (the XTEST extension, which
// Xvfb has): key events merely sent to a window are not always taken.
//
//   x11_keys TITLE INPUT...
//
// INPUT is a key name (Tab, Return, or a single letter or digit), "Shift+" before it for Shift,
// or click:X,Y for a click of the left button at X,Y in the window (logical pixels from its
// top-left corner). Ends with status 0 once every input was sent, 1 when an input is unknown or
// the display is gone.

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/packaging/x11_window.h"

namespace {

using x11_window::awaitWindow;
using x11_window::owned;

struct Key {
    xcb_keycode_t code;
    uint16_t state;
    /// A click at x, y in the window instead of a key.
    bool click = false;
    int16_t x = 0;
    int16_t y = 0;
};

std::optional<Key> keyOf(xcb_connection_t* connection, std::string_view name) {
    int x = 0;
    int y = 0;
    if (name.starts_with("click:") &&
        std::sscanf(std::string(name).c_str(), "click:%d,%d", &x, &y) == 2) {
        return Key{0, 0, true, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    uint16_t state = 0;
    if (name.starts_with("Shift+")) {
        state = XCB_MOD_MASK_SHIFT;
        name.remove_prefix(6);
    }
    uint32_t keysym = 0;
    if (name == "Tab") {
        keysym = 0xff09;
    } else if (name == "Return") {
        keysym = 0xff0d;
    } else if (name == "Shift_L") {
        keysym = 0xffe1;
    } else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        keysym = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[0])));
    } else {
        return std::nullopt;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = owned(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (!mapping) {
        return std::nullopt;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        if (keysyms[code * perCode] == keysym) {
            return Key{static_cast<xcb_keycode_t>(setup->min_keycode + code), state};
        }
    }
    return std::nullopt;
}

// The XTEST extension's FakeInput request, as the X server takes it: real input, as from the
// keyboard, which goes to the window that has the input focus.
xcb_extension_t xtest{"XTEST", 0};
constexpr uint8_t kFakeInput = 2;

struct FakeInputRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint8_t type;
    uint8_t detail;
    uint8_t pad0[2];
    uint32_t time;
    xcb_window_t root;
    uint8_t pad1[8];
    int16_t rootX;
    int16_t rootY;
    uint8_t pad2[7];
    uint8_t deviceId;
};
static_assert(sizeof(FakeInputRequest) == 36);

void fakeInput(xcb_connection_t* connection, xcb_window_t root, uint8_t type, uint8_t detail,
               int16_t x = 0, int16_t y = 0) {
    FakeInputRequest request{};
    request.minorOpcode = kFakeInput;
    request.length = sizeof(request) / 4;
    request.type = type;
    request.detail = detail;
    request.time = XCB_CURRENT_TIME;
    request.root = root;
    request.rootX = x;
    request.rootY = y;
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(request);
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    const xcb_protocol_request_t info{2, &xtest, kFakeInput, 1};
    xcb_send_request(connection, 0, parts + 2, &info);
}

bool hasXtest(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* reply = xcb_get_extension_data(connection, &xtest);
    return reply != nullptr && reply->present != 0;
}

void send(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, const Key& key,
          xcb_keycode_t shift) {
    if (key.click) {
        const auto at = owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, key.x, key.y),
            nullptr));
        if (at) {
            // The pointer moves there first (absolute), then the button goes down and up.
            fakeInput(connection, root, XCB_MOTION_NOTIFY, 0, at->dst_x, at->dst_y);
            fakeInput(connection, root, XCB_BUTTON_PRESS, 1);
            fakeInput(connection, root, XCB_BUTTON_RELEASE, 1);
        }
        return;
    }
    if (key.state & XCB_MOD_MASK_SHIFT) {
        fakeInput(connection, root, XCB_KEY_PRESS, shift);
    }
    fakeInput(connection, root, XCB_KEY_PRESS, key.code);
    fakeInput(connection, root, XCB_KEY_RELEASE, key.code);
    if (key.state & XCB_MOD_MASK_SHIFT) {
        fakeInput(connection, root, XCB_KEY_RELEASE, shift);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_keys TITLE INPUT...\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "x11_keys: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    std::vector<Key> keys;
    for (int i = 2; i < argc; ++i) {
        const auto key = keyOf(connection, argv[i]);
        if (!key) {
            std::fprintf(stderr, "x11_keys: no key or click %s\n", argv[i]);
            return 1;
        }
        keys.push_back(*key);
    }
    const auto shift = keyOf(connection, "Shift_L");
    if (!hasXtest(connection) || !shift) {
        std::fprintf(stderr, "x11_keys: the display has no XTEST extension or no Shift key\n");
        return 1;
    }
    const auto window = awaitWindow(connection, root, argv[1]);
    if (!window) {
        std::fprintf(stderr, "x11_keys: the display went away before %s was shown\n", argv[1]);
        return 1;
    }
    // Each key once, however slowly the program takes them.
    const uint32_t noRepeat = XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(connection, XCB_KB_AUTO_REPEAT_MODE, &noRepeat);
    // As a click on the window would, with no window manager to do it.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, *window, XCB_CURRENT_TIME);
    for (const Key& key : keys) {
        send(connection, root, *window, key, shift->code);
        // One key at a time: the server has taken each before the next comes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    const int status = xcb_flush(connection) > 0 ? 0 : 1;
    xcb_disconnect(connection);
    return status;
}
