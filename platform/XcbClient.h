#pragma once

// What the platform's own X11 clients share (the clipboard transfer, the
// selection watch): a connection with an input-only window of its own, and
// the replies of the X server. Only for sources built with xcb.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform::xcb {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// A connection to a display and a window on it that no one sees.
struct Connection {
    xcb_connection_t* display = nullptr;
    xcb_window_t window = 0;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (display)
            xcb_disconnect(display);
    }

    // Connects to the display named and makes the window, which hears the
    // events of eventMask; false, with the reason for the user, when it
    // cannot.
    bool open(const std::string& name, uint32_t eventMask, std::string& reason) {
        int screenNumber = 0;
        display = xcb_connect(name.c_str(), &screenNumber);
        if (xcb_connection_has_error(display)) {
            reason = "There is no connection to the display " + name + ".";
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display));
        for (int skip = 0; skip < screenNumber && screens.rem; ++skip)
            xcb_screen_next(&screens);
        if (!screens.rem) {
            reason = "The display " + name + " has no screen.";
            return false;
        }
        window = xcb_generate_id(display);
        xcb_create_window(display, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
        return true;
    }
};

inline xcb_atom_t internAtom(xcb_connection_t* display, const std::string& name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        display, xcb_intern_atom(display, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads and deletes the property of the connection's window (deleting it
// asks an owner sending in pieces for the next).
inline ReplyPtr<xcb_get_property_reply_t> takeProperty(const Connection& connection, xcb_atom_t property) {
    return ReplyPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection.display,
                               xcb_get_property(connection.display, 1, connection.window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
}

inline std::string_view valueOf(const xcb_get_property_reply_t& reply) {
    return {static_cast<const char*>(xcb_get_property_value(&reply)),
            static_cast<size_t>(xcb_get_property_value_length(&reply))};
}

} // namespace platform::xcb
