/*
 * Fetches a selection's content by asking its owner to convert it, then running an event loop
 * until the bytes are complete, something fails, stopped says so or the wait runs out. One
 * property on the connection's window carries the whole exchange: a selection notify announces
 * either the full value or the INCR marker, after which property notifies announce the pieces.
 * Connection, window and collected bytes are locals, so calls share nothing. Built without xcb,
 * Take fails at once.
 */
#include "platform/X11ClipboardTransfer.h"

#if TESSELO_HAVE_XCB
#include "platform/XcbClient.h"

#include <poll.h>
#endif

namespace platform {

#if TESSELO_HAVE_XCB

namespace {

using Clock = std::chrono::steady_clock;

// How often the stop is read while nothing comes.
constexpr int StopPollMs = 50;

Outcome<std::string> failed(std::string why) { return Outcome<std::string>::Failed(std::move(why)); }

} // namespace

bool X11ClipboardTransfer::Available() { return true; }

Outcome<std::string> X11ClipboardTransfer::Take(const std::string& display, const std::string& type,
                                                const std::function<bool()>& stopped,
                                                std::chrono::milliseconds answerWait, size_t maxBytes,
                                                X11Selection selection) {
    xcb::Connection connection;
    std::string reason;
    // Pieces are announced by property changes, which the server reports only to a window that
    // selected them.
    if (!connection.open(display, XCB_EVENT_MASK_PROPERTY_CHANGE, reason))
        return failed(reason);
    xcb_connection_t* x = connection.display;
    const xcb_atom_t source =
        selection == X11Selection::Primary ? xcb_atom_t{XCB_ATOM_PRIMARY} : xcb::internAtom(x, "CLIPBOARD");
    const xcb_atom_t target = xcb::internAtom(x, type);
    const xcb_atom_t incr = xcb::internAtom(x, "INCR");
    const xcb_atom_t property = xcb::internAtom(x, "TESSELO_CLIPBOARD");
    xcb_convert_selection(x, connection.window, source, target, property, XCB_CURRENT_TIME);
    // xcb buffers requests; unsent, this one would leave the loop waiting for an answer nobody was
    // asked for.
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
        // Reading a reply can already have queued events inside xcb, where poll cannot see them,
        // so the queue is emptied before sleeping.
        xcb::ReplyPtr<xcb_generic_event_t> event(xcb_poll_for_event(x));
        if (!event) {
            if (Clock::now() >= due)
                return failed("The program that holds the clipboard did not answer within " +
                              std::to_string(answerWait.count()) + " ms.");
            pollfd ready = readable;
            poll(&ready, 1, StopPollMs);
            continue;
        }
        // The top bit marks an event sent by another client, as an owner's answer is: 0x9F becomes
        // 0x1F, XCB_SELECTION_NOTIFY.
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_SELECTION_NOTIFY && !inPieces) {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*event);
            if (notify.requestor != connection.window)
                continue;
            if (notify.property == XCB_ATOM_NONE)
                return failed("The clipboard holds nothing as " + type + ".");
            const auto value = xcb::takeProperty(connection, property);
            if (!value)
                return failed("The clipboard's " + type + " could not be read.");
            if (value->type != incr) {
                if (xcb::valueOf(*value).size() > maxBytes)
                    return failed("The clipboard's " + type + " is too large.");
                return Outcome<std::string>::Done(std::string(xcb::valueOf(*value)));
            }
            // The owner sends the data in pieces, each once the last is taken;
            // an empty piece ends it.
            inPieces = true;
        } else if (kind == XCB_PROPERTY_NOTIFY && inPieces) {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
            // Taking a piece deletes the property, which raises a notify too. Reading on that one
            // would find an empty value and end the transfer early.
            if (notify.window != connection.window || notify.atom != property ||
                notify.state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const auto piece = xcb::takeProperty(connection, property);
            if (!piece)
                return failed("The clipboard's " + type + " could not be read.");
            const std::string_view bytes = xcb::valueOf(*piece);
            if (bytes.empty())
                return Outcome<std::string>::Done(std::move(bytesTaken));
            // Checked before appending: with maxBytes 10 and 6 held, a piece of 5 is refused, one
            // of 4 still fits.
            if (bytesTaken.size() + bytes.size() > maxBytes)
                return failed("The clipboard's " + type + " is too large.");
            bytesTaken.append(bytes);
        } else {
            // The notify for the INCR marker's own property lands here, as it comes before the
            // selection notify.
            continue;
        }
        xcb_flush(x);
        // The wait starts anew for each piece, so a long transfer may exceed answerWait in total.
        // Skipped events continue above and do not extend it.
        due = Clock::now() + answerWait;
    }
}

#else

bool X11ClipboardTransfer::Available() { return false; }

Outcome<std::string> X11ClipboardTransfer::Take(const std::string&, const std::string&, const std::function<bool()>&,
                                                std::chrono::milliseconds, size_t, X11Selection) {
    return Outcome<std::string>::Failed("This program was built without X11.");
}

#endif

} // namespace platform
