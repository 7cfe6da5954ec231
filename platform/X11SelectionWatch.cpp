/*
 * Keeps the latest offer of the clipboard's and the primary selection's owner, for other threads
 * to read under a mutex. Watcher::start connects, subscribes to owner changes and asks the present
 * owners; then its thread alone works the connection. In run, an owner change goes through handle
 * to ask, a reply through handle to answered, and a missing reply is found by overdue. They store
 * results with publish, whose return value tells run whether to call changed. Destruction wakes
 * the thread through a pipe and joins it before the connection closes.
 */
#include "platform/X11SelectionWatch.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>

#if TESSELO_HAVE_XCB
#include "platform/XcbClient.h"

#include <xcb/xfixes.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <unistd.h>
#endif

namespace platform {

// An owner that answered without types, as after a refusal, gives false for every prefix, even the
// empty one.
bool X11SelectionWatch::Offer::Offers(std::string_view typePrefix) const {
    return state == State::Answered && std::any_of(types.begin(), types.end(), [typePrefix](const std::string& type) {
               return type.starts_with(typePrefix);
           });
}

#if TESSELO_HAVE_XCB

namespace {

constexpr size_t WatchedSelections = 2;

// The same index serves watched and offers, so both arrays must keep this order.
size_t watchedIndex(X11Selection selection) { return selection == X11Selection::Primary ? 1 : 0; }

} // namespace

// Once the thread runs, connection, watched and atomNames belong to it and need no lock. Only
// offers is shared while it changes, and watching is settled before the constructor returns.
struct X11SelectionWatch::Watcher {
    using Clock = std::chrono::steady_clock;

    // What the watch's thread knows of one selection.
    struct Watched {
        xcb_atom_t atom = XCB_ATOM_NONE;
        xcb_atom_t property = XCB_ATOM_NONE; // where its owner puts its answer
        // The time the owner was last asked with (its answer names it), and
        // until when it may answer; nothing while no question is open.
        xcb_timestamp_t askedAt = XCB_CURRENT_TIME;
        std::optional<Clock::time_point> answerDue;
    };

    std::function<void()> changed;
    std::chrono::milliseconds answerWait;
    xcb::Connection connection;
    bool watching = false;
    uint8_t firstXfixesEvent = 0;
    xcb_atom_t targets = XCB_ATOM_NONE;
    std::array<Watched, WatchedSelections> watched;
    // An empty string stands for an atom whose name the server did not give, so that it is not
    // asked again.
    std::map<xcb_atom_t, std::string> atomNames;
    // Written to end the thread.
    int wake[2] = {-1, -1};
    std::thread thread;

    mutable std::mutex mutex;
    std::array<Offer, WatchedSelections> offers; // under mutex

    Watcher(std::function<void()> onChange, std::chrono::milliseconds wait)
        : changed(std::move(onChange)), answerWait(wait) {}

    // The join also waits for a changed call in progress. So changed must not destroy the watch,
    // and the destroying thread must not hold a lock that changed needs.
    ~Watcher() {
        if (thread.joinable()) {
            const char end = 0;
            while (::write(wake[1], &end, 1) < 0 && errno == EINTR) {
            }
            thread.join();
        }
        // After a failed start the ends may still be -1, and are then skipped.
        for (const int end : wake)
            if (end >= 0)
                ::close(end);
    }

    // Waits for server replies on the caller's thread. Every false return comes before the first
    // ask, so the offers are then still Unwatched and no thread exists.
    bool start(const std::string& display) {
        std::string reason;
        if (!connection.open(display, XCB_EVENT_MASK_NO_EVENT, reason))
            return false;
        xcb_connection_t* x = connection.display;
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(x, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return false;
        // The extension answers nothing before its version was asked.
        const xcb::ReplyPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            x, xcb_xfixes_query_version(x, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        if (!version)
            return false;
        // The server assigns an extension's event numbers, so handle needs this base to recognise
        // them.
        firstXfixesEvent = xfixes->first_event;
        targets = xcb::internAtom(x, "TARGETS");
        watched[watchedIndex(X11Selection::Clipboard)].atom = xcb::internAtom(x, "CLIPBOARD");
        watched[watchedIndex(X11Selection::Primary)].atom = XCB_ATOM_PRIMARY;
        // Both owners may be asked at the same time; with one property between them, one answer
        // could overwrite the other.
        watched[watchedIndex(X11Selection::Clipboard)].property = xcb::internAtom(x, "TESSELO_OFFER_CLIPBOARD");
        watched[watchedIndex(X11Selection::Primary)].property = xcb::internAtom(x, "TESSELO_OFFER_PRIMARY");
        const uint32_t ownerChanges = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
        // Subscribing comes before asking for the present owners, so a change in between arrives
        // as an event instead of being missed.
        for (const Watched& selection : watched)
            xcb_xfixes_select_selection_input(x, connection.window, selection.atom, ownerChanges);
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        // The owners as they are now, before any change is heard of.
        for (size_t index = 0; index < WatchedSelections; ++index) {
            const xcb::ReplyPtr<xcb_get_selection_owner_reply_t> owner(
                xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, watched[index].atom), nullptr));
            // No event has told when this ownership began, so the question carries the current
            // time.
            ask(index, owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE}, XCB_CURRENT_TIME);
        }
        // Without this the last question could sit in the buffer while run sleeps in poll.
        xcb_flush(x);
        watching = true;
        // Started last, so that the thread finds everything it reads already set.
        thread = std::thread([this] { run(); });
        return true;
    }

    // Publishes the selection's offer; true when it changed.
    bool publish(size_t index, Offer offer) {
        const std::lock_guard lock(mutex);
        if (offers[index].state == offer.state && offers[index].types == offer.types)
            return false;
        offers[index] = std::move(offer);
        return true;
    }

    // Asks the new owner for its types, at the time its ownership began
    // (an owner refuses a question older than that).
    bool ask(size_t index, xcb_window_t owner, xcb_timestamp_t at) {
        Watched& selection = watched[index];
        if (owner == XCB_WINDOW_NONE) {
            // With the question closed, a late answer from the former owner is ignored.
            selection.answerDue.reset();
            return publish(index, {State::NoOwner, {}});
        }
        // Clears what an earlier answer may have left, so that it cannot be read as this owner's.
        xcb_delete_property(connection.display, connection.window, selection.property);
        xcb_convert_selection(connection.display, connection.window, selection.atom, targets, selection.property, at);
        selection.askedAt = at;
        selection.answerDue = Clock::now() + answerWait;
        // Replaces the former owner's types at once, so Last does not show them while the new
        // owner is still to answer.
        return publish(index, {State::Asking, {}});
    }

    // The names of the atoms, asked of the server all at once; each is
    // kept for the next answers.
    std::vector<std::string> namesOf(const xcb_atom_t* atoms, size_t count) {
        xcb_connection_t* x = connection.display;
        std::vector<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
        // Requests all go out before the first reply is awaited: 20 unknown atoms cost about one
        // round trip, not 20. An unknown atom listed twice is asked twice, which only stores the
        // same name again.
        for (size_t at = 0; at < count; ++at)
            if (atoms[at] != XCB_ATOM_NONE && !atomNames.contains(atoms[at]))
                asked.emplace_back(atoms[at], xcb_get_atom_name(x, atoms[at]));
        for (const auto& [atom, cookie] : asked) {
            const xcb::ReplyPtr<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(x, cookie, nullptr));
            atomNames[atom] = name ? std::string(xcb_get_atom_name_name(name.get()),
                                                 static_cast<size_t>(xcb_get_atom_name_name_length(name.get())))
                                   : std::string();
        }
        std::vector<std::string> names;
        // Keeps the owner's order and its duplicates but drops atoms without a name, so the result
        // can be shorter than count.
        for (size_t at = 0; at < count; ++at)
            if (const auto found = atomNames.find(atoms[at]); found != atomNames.end() && !found->second.empty())
                names.push_back(found->second);
        return names;
    }

    // The owner's answer: its types, or none where it refused the question.
    bool answered(size_t index, const xcb_selection_notify_event_t& notify) {
        Watched& selection = watched[index];
        // An answer to an older question (the owner changed since) is not
        // this owner's.
        if (!selection.answerDue || (notify.time != XCB_CURRENT_TIME && notify.time != selection.askedAt))
            return false;
        selection.answerDue.reset();
        std::vector<std::string> types;
        if (notify.property != XCB_ATOM_NONE) {
            const auto value = xcb::takeProperty(connection, selection.property);
            // Only a list of 32-bit atoms is read, 20 bytes being five atoms; anything else counts
            // as an answer without types.
            if (value && value->type == XCB_ATOM_ATOM && value->format == 32) {
                const std::string_view bytes = xcb::valueOf(*value);
                types = namesOf(reinterpret_cast<const xcb_atom_t*>(bytes.data()), bytes.size() / sizeof(xcb_atom_t));
            }
        }
        return publish(index, {State::Answered, std::move(types)});
    }

    bool handle(const xcb_generic_event_t& event) {
        const uint8_t kind = event.response_type & 0x7F;
        if (kind == static_cast<uint8_t>(firstXfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)) {
            const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
            // An owner that went leaves the selection to no one.
            const xcb_window_t owner = notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                                           ? notify.owner
                                           : xcb_window_t{XCB_WINDOW_NONE};
            for (size_t index = 0; index < WatchedSelections; ++index)
                if (notify.selection == watched[index].atom)
                    return ask(index, owner, notify.selection_timestamp);
        } else if (kind == XCB_SELECTION_NOTIFY) {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            // Only answers to the TARGETS questions asked for this window count.
            if (notify.requestor != connection.window || notify.target != targets)
                return false;
            for (size_t index = 0; index < WatchedSelections; ++index)
                if (notify.selection == watched[index].atom)
                    return answered(index, notify);
        }
        return false;
    }

    // The owners that did not answer in time; true when one had not.
    bool overdue(Clock::time_point now) {
        bool any = false;
        for (size_t index = 0; index < WatchedSelections; ++index)
            if (watched[index].answerDue && *watched[index].answerDue <= now) {
                watched[index].answerDue.reset();
                // publish stands first because || would skip it once any is true, leaving the
                // second selection's offer unpublished. The loops in run keep the same order.
                any = publish(index, {State::Silent, {}}) || any;
            }
        return any;
    }

    // Milliseconds until the next answer is due; -1 while none is.
    int nextDueMs(Clock::time_point now) const {
        std::optional<Clock::time_point> next;
        for (const Watched& selection : watched)
            if (selection.answerDue && (!next || *selection.answerDue < *next))
                next = selection.answerDue;
        if (!next)
            return -1;
        // Rounded up so that 0.4 ms left sleeps 1 ms instead of spinning on 0. A time already past
        // gives 0, and two minutes give 60000, after which run finds nothing overdue and sleeps
        // again.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
    }

    void run() {
        xcb_connection_t* x = connection.display;
        // Reports what start published, as start itself calls nothing.
        if (changed)
            changed();
        for (;;) {
            std::array<pollfd, 2> ready{pollfd{xcb_get_file_descriptor(x), POLLIN, 0}, pollfd{wake[0], POLLIN, 0}};
            ::poll(ready.data(), ready.size(), nextDueMs(Clock::now()));
            // Looked at before the events, so an ending watch handles no more of them.
            if (ready[1].revents != 0)
                return;
            bool change = false;
            // Empties the queue, since the replies awaited in handle can bring in events that poll
            // would not report. However many events come, changed is called once for them.
            while (const xcb::ReplyPtr<xcb_generic_event_t> event{xcb_poll_for_event(x)})
                change = handle(*event) || change;
            xcb_flush(x);
            // Comes after the events, so an answer already here is accepted even if its time has
            // just run out.
            change = overdue(Clock::now()) || change;
            // A lost connection ends the thread for good, with both offers Unwatched. Watching
            // still says true, as it tells only that the display was reached at the start.
            if (xcb_connection_has_error(x)) {
                for (size_t index = 0; index < WatchedSelections; ++index)
                    change = publish(index, {State::Unwatched, {}}) || change;
                if (changed && change)
                    changed();
                return;
            }
            if (changed && change)
                changed();
        }
    }
};

bool X11SelectionWatch::Available() { return true; }

X11SelectionWatch::X11SelectionWatch(const std::string& display, std::function<void()> changed,
                                     std::chrono::milliseconds answerWait)
    : watcher_(std::make_unique<Watcher>(std::move(changed), answerWait)) {
    // A failed start throws nothing: the object stays usable and Last gives Unwatched offers.
    if (!watcher_->start(display))
        watcher_->watching = false;
}

// Defined here because unique_ptr can delete a Watcher only where its type is complete.
X11SelectionWatch::~X11SelectionWatch() = default;

bool X11SelectionWatch::Watching() const { return watcher_->watching; }

// Returns a copy made under the lock, so the thread may replace the offer while the caller reads
// its own.
X11SelectionWatch::Offer X11SelectionWatch::Last(X11Selection selection) const {
    const std::lock_guard lock(watcher_->mutex);
    return watcher_->offers[watchedIndex(selection)];
}

#else

struct X11SelectionWatch::Watcher {};

bool X11SelectionWatch::Available() { return false; }

// The callback is dropped here and never called.
X11SelectionWatch::X11SelectionWatch(const std::string&, std::function<void()>, std::chrono::milliseconds)
    : watcher_(std::make_unique<Watcher>()) {}

X11SelectionWatch::~X11SelectionWatch() = default;

bool X11SelectionWatch::Watching() const { return false; }

// An empty Offer is Unwatched and has no types.
X11SelectionWatch::Offer X11SelectionWatch::Last(X11Selection) const { return {}; }

#endif

} // namespace platform
