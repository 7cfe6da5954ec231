/*
 * Plays the source side of an XDND drag on a private connection. Over() and Drop() send client
 * messages from the caller's thread, while a serving thread reads the window's replies and the
 * requests for the data. Replies reach the caller through atomics, the requested property names
 * through a list guarded by a mutex. Drop() goes to the window of the last Over(), so a move has
 * to come first.
 */
#include "testsupport/X11DragSource.h"

#if TESSELO_HAVE_XCB

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <thread>

namespace testsupport {

namespace {

// The version of the drag protocol it speaks.
constexpr uint32_t XdndVersion = 5;

// Creates the atom if the server doesn't have it yet, and gives XCB_ATOM_NONE when the request
// fails.
xcb_atom_t atomNamed(xcb_connection_t* display, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        display, xcb_intern_atom(display, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

struct X11DragSource::Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t own = 0;
    xcb_window_t target = 0;
    xcb_atom_t enter = 0, position = 0, status = 0, drop = 0, finished = 0, selection = 0, copy = 0;
    std::vector<xcb_atom_t> types;
    std::atomic<int> accepted = -1; // -1 before an answer
    std::atomic<bool> done = false;
    std::atomic<bool> quit = false;
    mutable std::mutex mutex;
    std::vector<std::string> asked;
    std::thread thread;

    // Joins before disconnecting, since serve() uses the connection until it sees quit, at most
    // one 5 ms poll later when idle.
    ~Connection() {
        quit = true;
        if (thread.joinable())
            thread.join();
        if (x)
            xcb_disconnect(x);
    }

    void send(xcb_atom_t type, const uint32_t (&data)[5]) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = type;
        for (int at = 0; at < 5; ++at)
            message.data.data32[at] = data[at];
        // With an empty event mask the server delivers the message to the client that created the
        // window, whatever events it selected.
        xcb_send_event(x, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        // Nothing else flushes regularly, so a message left in the buffer could stay there.
        xcb_flush(x);
    }

    void serve() {
        const pollfd readable{xcb_get_file_descriptor(x), POLLIN, 0};
        while (!quit && !xcb_connection_has_error(x)) {
            pollfd ready = readable;
            poll(&ready, 1, 5);
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                // XDND replies come through SendEvent and carry the high bit, so without the mask
                // no client message would match.
                const uint8_t kind = event->response_type & 0x7F;
                if (kind == XCB_CLIENT_MESSAGE) {
                    const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (message.type == status)
                        accepted = (message.data.data32[1] & 1) ? 1 : 0;
                    else if (message.type == finished)
                        done = true;
                } else if (kind == XCB_SELECTION_REQUEST) {
                    // Recorded, never answered.
                    const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
                    xcb_get_atom_name_reply_t* name =
                        xcb_get_atom_name_reply(x, xcb_get_atom_name(x, request.property), nullptr);
                    // Taken after the reply has arrived, so askedInto() isn't held up by the round
                    // trip.
                    const std::lock_guard lock(mutex);
                    asked.push_back(name ? std::string(xcb_get_atom_name_name(name),
                                                       static_cast<size_t>(xcb_get_atom_name_name_length(name)))
                                         : std::string());
                    std::free(name);
                }
                std::free(event);
            }
        }
    }
};

X11DragSource::X11DragSource(const std::string& display, const std::vector<std::string>& types)
    : connection_(std::make_unique<Connection>()) {
    Connection& c = *connection_;
    int screenNumber = 0;
    c.x = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(c.x))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.x));
    for (int skip = 0; skip < screenNumber && screens.rem; ++skip)
        xcb_screen_next(&screens);
    c.own = xcb_generate_id(c.x);
    xcb_create_window(c.x, XCB_COPY_FROM_PARENT, c.own, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    c.enter = atomNamed(c.x, "XdndEnter");
    c.position = atomNamed(c.x, "XdndPosition");
    c.status = atomNamed(c.x, "XdndStatus");
    c.drop = atomNamed(c.x, "XdndDrop");
    c.finished = atomNamed(c.x, "XdndFinished");
    c.selection = atomNamed(c.x, "XdndSelection");
    c.copy = atomNamed(c.x, "XdndActionCopy");
    for (const std::string& type : types)
        c.types.push_back(atomNamed(c.x, type));
    // XdndEnter has room for three types. One type becomes {atom, none, none}, and types past the
    // third are cut off.
    c.types.resize(3, XCB_ATOM_NONE);
    // The target asks the owner of this selection for the data, so owning it is what brings the
    // requests to serve().
    xcb_set_selection_owner(c.x, c.own, c.selection, XCB_CURRENT_TIME);
    xcb_flush(c.x);
    c.thread = std::thread([&c] { c.serve(); });
}

X11DragSource::~X11DragSource() = default;

void X11DragSource::Over(uint32_t window, int screenX, int screenY) {
    Connection& c = *connection_;
    if (!c.x || xcb_connection_has_error(c.x))
        return;
    // Further moves over the same window send only a position; entering is announced once per
    // change of window.
    if (c.target != window) {
        c.target = window;
        // The protocol version travels in the top byte: 5 gives 0x05000000.
        c.send(c.enter, {c.own, XdndVersion << 24, c.types[0], c.types[1], c.types[2]});
    }
    // Cleared before the position is sent; cleared afterwards, it could wipe out a quick answer to
    // this move.
    c.accepted = -1;
    // x goes in the upper half and y in the lower: (100, 50) gives 0x00640032. The mask keeps a
    // negative y from overwriting x.
    const auto point = static_cast<uint32_t>((screenX << 16) | (screenY & 0xFFFF));
    c.send(c.position, {c.own, 0, point, XCB_CURRENT_TIME, c.copy});
}

void X11DragSource::Drop() {
    Connection& c = *connection_;
    // The target is still 0 when no Over() got through, also after a failed connection, and then
    // nothing is sent.
    if (c.target)
        c.send(c.drop, {c.own, 0, XCB_CURRENT_TIME, 0, 0});
}

std::optional<bool> X11DragSource::Accepted() const {
    const int accepted = connection_->accepted;
    return accepted < 0 ? std::nullopt : std::optional<bool>(accepted == 1);
}

// Nothing resets this, so it stays true for later drags with the same object.
bool X11DragSource::Finished() const { return connection_->done; }

std::vector<std::string> X11DragSource::askedInto() const {
    const std::lock_guard lock(connection_->mutex);
    return connection_->asked;
}

} // namespace testsupport

#else

namespace testsupport {

struct X11DragSource::Connection {};

X11DragSource::X11DragSource(const std::string&, const std::vector<std::string>&)
    : connection_(std::make_unique<Connection>()) {}
X11DragSource::~X11DragSource() = default;
void X11DragSource::Over(uint32_t, int, int) {}
void X11DragSource::Drop() {}
std::optional<bool> X11DragSource::Accepted() const { return std::nullopt; }
bool X11DragSource::Finished() const { return false; }
std::vector<std::string> X11DragSource::askedInto() const { return {}; }

} // namespace testsupport

#endif
