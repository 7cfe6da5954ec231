/*
 * Holds an X11 selection on a private connection and serves its bytes to other clients. The
 * constructor connects, interns the atoms, takes the selection and starts a thread last; that
 * thread's loop hands each request to requested(), which answers at once or opens a transfer that
 * taken() then feeds piece by piece. The caller's thread sees the results through atomics and a
 * list guarded by a mutex, while the transfers belong to the serving thread alone.
 */
#include "testsupport/X11ClipboardOwner.h"

#if TESSELO_HAVE_XCB

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>

namespace testsupport {

namespace {

// Waits for the server's reply. The 0 makes the server create an atom it doesn't have yet; a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* display, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        display, xcb_intern_atom(display, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

struct X11ClipboardOwner::Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t own = 0;
    xcb_atom_t clipboard = 0, targets = 0, type = 0, incr = 0;
    std::string offered;
    Answer answer = Answer::Whole;
    std::atomic<bool> owns = false;
    std::atomic<int> pieces = 0;
    std::atomic<bool> quit = false;
    std::thread thread;
    mutable std::mutex askedMutex;
    std::vector<std::string> askedInto;

    // The transfers in pieces under way, by requestor (the serving
    // thread's).
    struct Transfer {
        xcb_atom_t property;
        size_t sent = 0;
        bool ended = false;
    };
    std::map<xcb_window_t, Transfer> transfers;

    // The thread must be joined before the disconnect, since serve() still uses the connection.
    // The wait is short because its poll times out after 5 ms.
    ~Connection() {
        quit = true;
        if (thread.joinable())
            thread.join();
        if (x)
            xcb_disconnect(x);
    }

    void serve() {
        const pollfd readable{xcb_get_file_descriptor(x), POLLIN, 0};
        while (!quit && !xcb_connection_has_error(x)) {
            pollfd ready = readable;
            // The timeout lets the loop notice quit without traffic. It also picks up events that
            // xcb queued while waiting for a reply, which no longer make the socket readable.
            poll(&ready, 1, 5);
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                // The high bit marks events that another client sent with SendEvent; masked off,
                // both kinds compare equal.
                const uint8_t kind = event->response_type & 0x7F;
                if (kind == XCB_SELECTION_REQUEST)
                    requested(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                else if (kind == XCB_PROPERTY_NOTIFY)
                    taken(*reinterpret_cast<xcb_property_notify_event_t*>(event));
                else if (kind == XCB_SELECTION_CLEAR)
                    owns = false;
                std::free(event);
            }
            // The answers are only buffered until here, so one flush sends those of the whole
            // batch.
            xcb_flush(x);
        }
    }

    void record(xcb_atom_t property) {
        xcb_get_atom_name_reply_t* name = xcb_get_atom_name_reply(x, xcb_get_atom_name(x, property), nullptr);
        // Locked only after the round trip, so askedInto() doesn't wait on the server. A property
        // without a name is kept as an empty string, which keeps one entry for each request.
        const std::lock_guard lock(askedMutex);
        askedInto.push_back(
            name ? std::string(xcb_get_atom_name_name(name), static_cast<size_t>(xcb_get_atom_name_name_length(name)))
                 : std::string());
        std::free(name);
    }

    void requested(const xcb_selection_request_event_t& request) {
        // Recorded before any return, so even a Silent owner lists the request.
        record(request.property);
        if (answer == Answer::Silent)
            return;
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        // Older clients may leave the property out; by convention the target then names it.
        notify.property = request.property == XCB_ATOM_NONE ? request.target : request.property;
        if (!owns || request.owner != own) {
            // A notify without a property tells the requestor that the request is refused.
            notify.property = XCB_ATOM_NONE;
        } else if (request.target == targets) {
            const xcb_atom_t offer[] = {targets, type};
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, XCB_ATOM_ATOM, 32, 2,
                                offer);
        } else if (request.target != type) {
            notify.property = XCB_ATOM_NONE;
        } else if (answer == Answer::Never) {
            // TARGETS was already handled above, so the requestor learns of the type but gets no
            // notify for the bytes.
            return;
        } else if (offered.size() <= Piece) {
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, type, 8,
                                static_cast<uint32_t>(offered.size()), offered.data());
        } else {
            // The deletions that drive taken() are only reported to a client that selected
            // property changes on the window. This has to precede the notify, or the requestor
            // could delete the INCR property unseen.
            const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(x, request.requestor, XCB_CW_EVENT_MASK, &watch);
            const auto size = static_cast<uint32_t>(offered.size());
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, incr, 32, 1, &size);
            // Keyed by window: a new large request from the same window replaces its earlier
            // transfer.
            transfers[request.requestor] = {notify.property};
        }
        // Sent after the property is written, so the data is in place when the requestor reads it.
        xcb_send_event(x, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    }

    // A requestor took the last piece: the next, or the empty one that ends
    // the transfer.
    void taken(const xcb_property_notify_event_t& notify) {
        const auto found = transfers.find(notify.window);
        // Writing a piece also raises a property event here, with the new-value state; only a
        // deletion asks for more.
        if (found == transfers.end() || notify.atom != found->second.property || notify.state != XCB_PROPERTY_DELETE)
            return;
        Transfer& transfer = found->second;
        // The requestor deleted the empty piece too, so the transfer is over and its window needs
        // no more watching.
        if (transfer.ended) {
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(x, notify.window, XCB_CW_EVENT_MASK, &none);
            transfers.erase(found);
            return;
        }
        if (answer == Answer::FirstPieceOnly && transfer.sent > 0)
            return;
        // With 600000 bytes, successive deletions bring 262144, 262144, 75712 and then 0 bytes.
        // The empty piece sets ended and isn't counted, so pieces grows by 3.
        const size_t length = std::min(Piece, offered.size() - transfer.sent);
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, notify.window, transfer.property, type, 8,
                            static_cast<uint32_t>(length), offered.data() + transfer.sent);
        transfer.sent += length;
        if (length > 0)
            ++pieces;
        transfer.ended = length == 0;
    }
};

X11ClipboardOwner::X11ClipboardOwner(const std::string& display, const std::string& type, std::string bytes,
                                     Answer answer, platform::X11Selection selection)
    : connection_(std::make_unique<Connection>()) {
    Connection& c = *connection_;
    c.offered = std::move(bytes);
    c.answer = answer;
    int screenNumber = 0;
    c.x = xcb_connect(display.c_str(), &screenNumber);
    // The object stays usable without a thread: owns() is false, and the destructor still releases
    // the connection.
    if (xcb_connection_has_error(c.x))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.x));
    for (int skip = 0; skip < screenNumber && screens.rem; ++skip)
        xcb_screen_next(&screens);
    c.own = xcb_generate_id(c.x);
    xcb_create_window(c.x, XCB_COPY_FROM_PARENT, c.own, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    c.clipboard =
        selection == platform::X11Selection::Primary ? xcb_atom_t{XCB_ATOM_PRIMARY} : internAtom(c.x, "CLIPBOARD");
    c.targets = internAtom(c.x, "TARGETS");
    c.type = internAtom(c.x, type);
    c.incr = internAtom(c.x, "INCR");
    xcb_set_selection_owner(c.x, c.own, c.clipboard, XCB_CURRENT_TIME);
    // Taking a selection has no reply. Asking for the owner confirms it, and makes sure the server
    // has handled the request before the constructor returns.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c.x, xcb_get_selection_owner(c.x, c.clipboard), nullptr);
    c.owns = owner && owner->owner == c.own;
    std::free(owner);
    // Started last, because the thread reads the atoms, the bytes and the answer mode without a
    // lock.
    c.thread = std::thread([&c] { c.serve(); });
}

// Defaulted here, where Connection is complete, as unique_ptr needs to delete it.
X11ClipboardOwner::~X11ClipboardOwner() = default;

bool X11ClipboardOwner::owns() const { return connection_->owns; }

int X11ClipboardOwner::piecesSent() const { return connection_->pieces; }

std::vector<std::string> X11ClipboardOwner::askedInto() const {
    const std::lock_guard lock(connection_->askedMutex);
    return connection_->askedInto;
}

} // namespace testsupport

#else

namespace testsupport {

struct X11ClipboardOwner::Connection {};

X11ClipboardOwner::X11ClipboardOwner(const std::string&, const std::string&, std::string, Answer,
                                     platform::X11Selection)
    : connection_(std::make_unique<Connection>()) {}

X11ClipboardOwner::~X11ClipboardOwner() = default;

bool X11ClipboardOwner::owns() const { return false; }

int X11ClipboardOwner::piecesSent() const { return 0; }

std::vector<std::string> X11ClipboardOwner::askedInto() const { return {}; }

} // namespace testsupport

#endif
