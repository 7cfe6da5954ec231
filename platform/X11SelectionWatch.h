#pragma once

#include "platform/X11ClipboardTransfer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What other programs offer on the X11 clipboard and primary selection,
// learned on a connection and a thread of its own, so that the window's
// thread can read the last answer instead of asking an owner itself (an
// owner that never answers would hold it). The display tells it of every
// change of owner (XFixes); it then asks the new owner for the types it
// offers (TARGETS) and waits for the answer up to answerWait.
class X11SelectionWatch {
public:
    enum class State {
        Unwatched, // no connection to the display
        NoOwner,   // nothing is offered
        Asking,    // the owner was asked and has not answered yet
        Answered,  // the owner named its types
        Silent,    // the owner did not answer within answerWait
    };
    struct Offer {
        State state = State::Unwatched;
        // The types the owner named ("image/png", "UTF8_STRING"), once
        // answered.
        std::vector<std::string> types;

        // Whether it answered and names a type that begins so.
        bool Offers(std::string_view typePrefix) const;
    };

    static constexpr std::chrono::milliseconds DefaultAnswerWait{5000};

    // Whether the program was built able to watch an X11 display.
    static bool Available();

    // Watches the display named (":0"). changed is called on the watch's
    // own thread whenever an offer's state or types change.
    X11SelectionWatch(const std::string& display, std::function<void()> changed,
                      std::chrono::milliseconds answerWait = DefaultAnswerWait);
    // Ends the watch; an owner still asked is not waited for.
    ~X11SelectionWatch();
    X11SelectionWatch(const X11SelectionWatch&) = delete;
    X11SelectionWatch& operator=(const X11SelectionWatch&) = delete;

    // Whether it reached the display; without, every offer is Unwatched.
    bool Watching() const;
    // The last answer about the selection; never waits.
    Offer Last(X11Selection selection) const;

private:
    struct Watcher;
    std::unique_ptr<Watcher> watcher_;
};

} // namespace platform
