#include "platform/X11ClipboardTransfer.h"

#if TESSELO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string_view>
#endif

namespace platform {

#if TESSELO_HAVE_XCB

namespace {

using Clock = std::chrono::steady_clock;

// How often the stop is read while nothing comes.
constexpr int StopPollMs = 50;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

struct Connection {
    xcb_connection_t* display = nullptr;
    xcb_window_t window = 0;
    ~Connection() {
        if (display)
            xcb_disconnect(display);
    }
};

xcb_atom_t internAtom(xcb_connection_t* display, const std::string& name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        display, xcb_intern_atom(display, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Outcome<std::string> failed(std::string why) { return Outcome<std::string>::Failed(std::move(why)); }

// Reads and deletes the property (deleting it asks an owner sending in
// pieces for the next).
ReplyPtr<xcb_get_property_reply_t> takeProperty(const Connection& connection, xcb_atom_t property) {
    return ReplyPtr<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection.display,
        xcb_get_property(connection.display, 1, connection.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         UINT32_MAX / 4),
        nullptr));
}

std::string_view valueOf(const xcb_get_property_reply_t& reply) {
    return {static_cast<const char*>(xcb_get_property_value(&reply)),
            static_cast<size_t>(xcb_get_property_value_length(&reply))};
}

} // namespace

bool X11ClipboardTransfer::Available() { return true; }

Outcome<std::string> X11ClipboardTransfer::Take(const std::string& display, const std::string& type,
                                                const std::function<bool()>& stopped,
                                                std::chrono::milliseconds answerWait, size_t maxBytes) {
    Connection connection;
    int screenNumber = 0;
    connection.display = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection.display))
        return failed("There is no connection to the display " + display + ".");
    xcb_connection_t* x = connection.display;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int skip = 0; skip < screenNumber && screens.rem; ++skip)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return failed("The display " + display + " has no screen.");
    connection.window = xcb_generate_id(x);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, connection.window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = internAtom(x, "CLIPBOARD");
    const xcb_atom_t target = internAtom(x, type);
    const xcb_atom_t incr = internAtom(x, "INCR");
    const xcb_atom_t property = internAtom(x, "TESSELO_CLIPBOARD");
    xcb_convert_selection(x, connection.window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(x);

    std::string bytesTaken;
    bool inPieces = false;
    auto due = Clock::now() + answerWait;
    const pollfd readable{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        if (stopped())
            return Outcome<std::string>::Cancelled();
        if (xcb_connection_has_error(x))
            return failed("The connection to the display " + display + " was lost.");
        ReplyPtr<xcb_generic_event_t> event(xcb_poll_for_event(x));
        if (!event) {
            if (Clock::now() >= due)
                return failed("The program that holds the clipboard did not answer within " +
                              std::to_string(answerWait.count()) + " ms.");
            pollfd ready = readable;
            poll(&ready, 1, StopPollMs);
            continue;
        }
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_SELECTION_NOTIFY && !inPieces) {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*event);
            if (notify.requestor != connection.window)
                continue;
            if (notify.property == XCB_ATOM_NONE)
                return failed("The clipboard holds nothing as " + type + ".");
            const auto value = takeProperty(connection, property);
            if (!value)
                return failed("The clipboard's " + type + " could not be read.");
            if (value->type != incr) {
                if (valueOf(*value).size() > maxBytes)
                    return failed("The clipboard's " + type + " is too large.");
                return Outcome<std::string>::Done(std::string(valueOf(*value)));
            }
            // The owner sends the data in pieces, each once the last is taken;
            // an empty piece ends it.
            inPieces = true;
        } else if (kind == XCB_PROPERTY_NOTIFY && inPieces) {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
            if (notify.window != connection.window || notify.atom != property ||
                notify.state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const auto piece = takeProperty(connection, property);
            if (!piece)
                return failed("The clipboard's " + type + " could not be read.");
            const std::string_view bytes = valueOf(*piece);
            if (bytes.empty())
                return Outcome<std::string>::Done(std::move(bytesTaken));
            if (bytesTaken.size() + bytes.size() > maxBytes)
                return failed("The clipboard's " + type + " is too large.");
            bytesTaken.append(bytes);
        } else {
            continue;
        }
        xcb_flush(x);
        due = Clock::now() + answerWait;
    }
}

#else

bool X11ClipboardTransfer::Available() { return false; }

Outcome<std::string> X11ClipboardTransfer::Take(const std::string&, const std::string&, const std::function<bool()>&,
                                                std::chrono::milliseconds, size_t) {
    return Outcome<std::string>::Failed("This program was built without X11.");
}

#endif

} // namespace platform
