/*
 * Acts as a separate X client that times how long a window takes to answer pings, and that pastes
 * from or owns the clipboard. One thread per connection sends requests and receives events, while
 * the public methods leave requests and read results in fields shared under the mutex. A ping or
 * paste therefore starts only when the thread next comes round, and callers ask again until it is
 * finished.
 */
#include "bench/DisplayClient.h"

#include "testsupport/X11ClipboardOwner.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <vector>

namespace responsiveness {

namespace {

using PingClock = std::chrono::steady_clock;

constexpr auto PingInterval = std::chrono::milliseconds(20);

// Waits for the server's answer, creating the atom if it does not exist yet. A failed request
// gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::string atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    std::string name;
    // The name in the reply has no terminating zero, so its length has to be passed.
    if (reply)
        name.assign(xcb_get_atom_name_name(reply), static_cast<size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

// A property's value, read and deleted.
struct PropertyValue {
    xcb_atom_t type = XCB_ATOM_NONE;
    uint8_t format = 0;
    std::string bytes;
};

// Deleting is part of the protocol: in a transfer in pieces, the owner writes the next piece only
// once the last is gone. The length is counted in units of four bytes and set so high that the
// value comes whole. With no reply the result has no type and no bytes.
PropertyValue takeProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    PropertyValue value;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr);
    if (!reply)
        return value;
    value.type = reply->type;
    value.format = reply->format;
    value.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                       static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

} // namespace

// The state shared by the public methods and the thread. The thread holds a plain pointer to it,
// so it must stay at one address until the thread is joined.
struct DisplayClient::Connection {
    xcb_connection_t* display = nullptr;
    xcb_window_t root = 0;
    std::string name;
    // Our window: the clipboard's requestor.
    xcb_window_t own = 0;
    // Set in connect() before the thread starts and not changed after, so they are read without
    // the mutex.
    xcb_atom_t wmProtocols = 0, ping = 0, clipboard = 0, targets = 0, incr = 0, pasteProperty = 0;

    std::thread thread;
    std::atomic<bool> quit = false;
    mutable std::mutex mutex;

    // Pinging (under mutex).
    xcb_window_t pinged = 0;
    bool pinging = false;
    uint32_t nextPing = 1;
    PingClock::time_point pingDue;
    // Send times by ping number. Numbers run on from one measurement to the next, so a late answer
    // to a ping from before startPinging() cleared the map matches nothing.
    std::map<uint32_t, PingClock::time_point> unanswered;
    double longestMs = 0;

    // Our paste (under mutex): asked by the window's thread, sent and
    // received here.
    std::optional<std::string> pasteAsked;
    xcb_atom_t pasteType = 0;
    bool pasteInPieces = false;
    // True while no paste is pending, so that an answer nobody waits for is ignored.
    bool pasteDone = true;
    std::optional<std::string> pasteBytes;

    // Our copy: another X client of ours that owns the clipboard (the
    // window's thread's).
    std::unique_ptr<testsupport::X11ClipboardOwner> copy;

    ~Connection() {
        // The thread must have ended before the disconnect, as it uses the connection until its
        // last round. A connection that failed to open has no thread but still has to be released.
        quit = true;
        if (thread.joinable())
            thread.join();
        if (display)
            xcb_disconnect(display);
    }

    void run() {
        const pollfd readable{xcb_get_file_descriptor(display), POLLIN, 0};
        while (!quit && !xcb_connection_has_error(display)) {
            sendAsked();
            xcb_flush(display);
            pollfd ready = readable;
            // Waits at most 2 ms, which bounds how late a new request or quit is noticed. The
            // result is ignored on purpose: waiting for a reply can already have read events into
            // xcb's queue, where the descriptor no longer shows them, so the queue is emptied
            // either way.
            poll(&ready, 1, 2);
            while (xcb_generic_event_t* event = xcb_poll_for_event(display)) {
                handle(*event);
                std::free(event);
            }
        }
    }

    void sendAsked() {
        const std::lock_guard lock(mutex);
        // Pings go out whether or not earlier ones were answered: a window stuck for 100 ms
        // gathers about five.
        if (pinging && PingClock::now() >= pingDue) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = pinged;
            message.type = wmProtocols;
            message.data.data32[0] = ping;
            // The number stands where the protocol has a timestamp; the window sends it back
            // unchanged, which ties the answer to its ping.
            message.data.data32[1] = nextPing;
            message.data.data32[2] = pinged;
            xcb_send_event(display, 0, pinged, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            // Noted after sending, yet no answer can be missed, because this same thread handles
            // the answers later.
            unanswered[nextPing++] = PingClock::now();
            // Counted from now and not from the time that was due, so a late round is not followed
            // by a burst of pings.
            pingDue = PingClock::now() + PingInterval;
        }
        if (pasteAsked) {
            pasteType = internAtom(display, *pasteAsked);
            pasteAsked.reset();
            xcb_convert_selection(display, own, clipboard, pasteType, pasteProperty, XCB_CURRENT_TIME);
        }
    }

    void handle(const xcb_generic_event_t& event) {
        // The top bit marks events sent by another client, as ping and selection answers are;
        // without the mask they would match no case.
        switch (event.response_type & 0x7F) {
        case XCB_CLIENT_MESSAGE: answered(reinterpret_cast<const xcb_client_message_event_t&>(event)); break;
        case XCB_SELECTION_NOTIFY: pasteAnswered(reinterpret_cast<const xcb_selection_notify_event_t&>(event)); break;
        case XCB_PROPERTY_NOTIFY: propertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event)); break;
        // Errors from requests without a reply, such as a ping to a window that is gone, arrive as
        // type 0 and are dropped here.
        default: break;
        }
    }

    // The window's answer to a ping: the message, sent on to the root.
    void answered(const xcb_client_message_event_t& message) {
        if (message.type != wmProtocols || message.data.data32[0] != ping || message.window != root)
            return;
        const std::lock_guard lock(mutex);
        const auto sent = unanswered.find(message.data.data32[1]);
        if (sent == unanswered.end())
            return;
        // Only a longer wait counts: with 40 ms so far, an answer after 150 ms raises it to 150,
        // and the next ping's 130 ms changes nothing.
        longestMs =
            std::max(longestMs, std::chrono::duration<double, std::milli>(PingClock::now() - sent->second).count());
        unanswered.erase(sent);
    }

    void pasteAnswered(const xcb_selection_notify_event_t& notify) {
        if (notify.requestor != own || notify.selection != clipboard)
            return;
        const std::lock_guard lock(mutex);
        if (pasteDone)
            return;
        // The owner refused the type, or there is no owner: the request is done and pasteBytes
        // stays without a value.
        if (notify.property == XCB_ATOM_NONE) {
            pasteDone = true;
            return;
        }
        // Taking the property starts a transfer in pieces, if it is one.
        PropertyValue value = takeProperty(display, own, pasteProperty);
        if (value.type == incr) {
            pasteInPieces = true;
            // The value just taken only announces the transfer, so the bytes start empty and
            // propertyChanged() appends the pieces.
            pasteBytes = std::string();
            return;
        }
        pasteBytes = pasteType == targets ? targetNames(value) : std::move(value.bytes);
        pasteDone = true;
    }

    std::string targetNames(const PropertyValue& value) const {
        std::string names;
        // Eight bytes give two names, each on its own line; a remainder shorter than an atom is
        // left out. The bytes are copied because the string need not be aligned for an atom.
        for (size_t at = 0; at + sizeof(xcb_atom_t) <= value.bytes.size(); at += sizeof(xcb_atom_t)) {
            xcb_atom_t atom = 0;
            std::copy_n(value.bytes.data() + at, sizeof atom, reinterpret_cast<char*>(&atom));
            names += atomName(display, atom) + "\n";
        }
        return names;
    }

    void propertyChanged(const xcb_property_notify_event_t& notify) {
        const std::lock_guard lock(mutex);
        // Our own deletion of the property is also notified, hence the check for a new value.
        // pasteInPieces keeps out the first write of a paste, which is notified before the
        // selection's answer and belongs to pasteAnswered().
        if (notify.window == own && notify.atom == pasteProperty && notify.state == XCB_PROPERTY_NEW_VALUE &&
            pasteInPieces && !pasteDone) {
            const PropertyValue piece = takeProperty(display, own, pasteProperty);
            // An empty piece ends the transfer: pieces of 3, 2 and 0 bytes give a result of 5.
            if (piece.bytes.empty())
                pasteDone = true;
            else
                pasteBytes->append(piece.bytes);
        }
    }
};

// Returns null and fills why when the display cannot be reached; otherwise the thread is already
// running on return.
std::unique_ptr<DisplayClient> DisplayClient::connect(const std::string& display, std::string& why) {
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->name = display;
    connection->display = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection->display)) {
        why = "no connection to the display " + display;
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->display));
    // The display's name can choose a screen: ":0.1" gives number 1, so one screen is skipped.
    for (int skip = 0; skip < screenNumber && screens.rem; ++skip)
        xcb_screen_next(&screens);
    xcb_connection_t* x = connection->display;
    connection->root = screens.data->root;
    // The window's answers to pings go to the root, to whoever watches what
    // happens to it (Qt sends them so) or to its children (as the protocol
    // has them sent).
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, connection->root, XCB_CW_EVENT_MASK, &rootEvents);
    connection->own = xcb_generate_id(x);
    const uint32_t ownEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window, never mapped, is enough to receive a selection. It has to watch its
    // own properties, or the pieces of a long paste would go unnoticed.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, connection->own, connection->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &ownEvents);
    connection->wmProtocols = internAtom(x, "WM_PROTOCOLS");
    connection->ping = internAtom(x, "_NET_WM_PING");
    connection->clipboard = internAtom(x, "CLIPBOARD");
    connection->targets = internAtom(x, "TARGETS");
    connection->incr = internAtom(x, "INCR");
    connection->pasteProperty = internAtom(x, "TESSELO_BENCH_PASTED");
    xcb_flush(x);
    // Moving the unique_ptr below leaves the object where it is, so this pointer stays valid until
    // the destructor joins the thread.
    Connection* running = connection.get();
    connection->thread = std::thread([running] { running->run(); });
    return std::unique_ptr<DisplayClient>(new DisplayClient(std::move(connection)));
}

DisplayClient::DisplayClient(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

// Defined here because destroying the unique_ptr needs the complete Connection.
DisplayClient::~DisplayClient() = default;

// Starts a new measurement, dropping the waits and unanswered pings of the last one. It blocks the
// caller until the thread has sent a ping, for at most a second, for instance when the connection
// has broken and the thread has ended.
void DisplayClient::startPinging(uint32_t window) {
    uint32_t first = 0;
    {
        const std::lock_guard lock(connection_->mutex);
        connection_->pinged = window;
        connection_->pinging = true;
        connection_->pingDue = PingClock::now();
        connection_->unanswered.clear();
        connection_->longestMs = 0;
        first = connection_->nextPing;
    }
    // The first ping is out before this returns, ahead of the command: a
    // command over within one interval between pings still holds one that
    // the window answers only once it turns again.
    const auto giveUp = PingClock::now() + std::chrono::seconds(1);
    while (PingClock::now() < giveUp) {
        {
            const std::lock_guard lock(connection_->mutex);
            // The thread raises nextPing with each ping, so a changed number shows that one was
            // sent.
            if (connection_->nextPing != first)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Pings already sent stay open: their answers are still taken in, and longestWaitMs() goes on
// counting them.
void DisplayClient::stopPinging() {
    const std::lock_guard lock(connection_->mutex);
    connection_->pinging = false;
}

// Meant for after stopPinging(), since until then new pings keep joining the map. It is also true
// when none was sent.
bool DisplayClient::allAnswered() const {
    const std::lock_guard lock(connection_->mutex);
    return connection_->unanswered.empty();
}

double DisplayClient::longestWaitMs() const {
    const std::lock_guard lock(connection_->mutex);
    double longest = connection_->longestMs;
    // An open ping counts with its age so far: with 40 ms as the longest answered wait and a ping
    // open for 300 ms, the result is 300 and grows until the answer comes.
    for (const auto& [number, sent] : connection_->unanswered)
        longest = std::max(longest, std::chrono::duration<double, std::milli>(PingClock::now() - sent).count());
    return longest;
}

// Only leaves the request for the thread and drops the last result. For the type "TARGETS" the
// result is the list of offered type names, one a line, instead of raw bytes.
void DisplayClient::requestClipboard(const std::string& type) {
    const std::lock_guard lock(connection_->mutex);
    connection_->pasteAsked = type;
    connection_->pasteInPieces = false;
    connection_->pasteDone = false;
    connection_->pasteBytes.reset();
}

bool DisplayClient::requestDone() const {
    const std::lock_guard lock(connection_->mutex);
    return connection_->pasteDone;
}

// Read it once requestDone() is true: before that, a transfer in pieces shows only what has come
// so far. No value after that means the paste was refused.
std::optional<std::string> DisplayClient::requestResult() const {
    const std::lock_guard lock(connection_->mutex);
    return connection_->pasteBytes;
}

void DisplayClient::offerClipboard(const std::string& type, std::string bytes) {
    // The new copy takes the clipboard before the old one goes.
    auto copy = std::make_unique<testsupport::X11ClipboardOwner>(connection_->name, type, std::move(bytes));
    connection_->copy = std::move(copy);
}

void DisplayClient::takeClipboardSilently() {
    auto silent = std::make_unique<testsupport::X11ClipboardOwner>(connection_->name, "image/png", std::string(),
                                                                     testsupport::X11ClipboardOwner::Answer::Silent);
    // Replaces the last copy in the same order as offerClipboard(), whose next call ends this
    // owner in turn.
    connection_->copy = std::move(silent);
}

} // namespace responsiveness
