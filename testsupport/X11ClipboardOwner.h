#pragma once

#include "platform/X11ClipboardTransfer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Another program that copied bytes as one type on an X11 display: it owns
// the clipboard (or the primary selection) on a connection of its own and
// answers requests (the types it offers, TARGETS, and the bytes, in pieces
// (INCR) when they are larger than one) on a thread of its own, until it
// goes or another client takes the selection. Built without xcb it owns
// nothing.
class X11ClipboardOwner {
public:
    // How it answers a request for the bytes.
    enum class Answer {
        Whole,
        // Nothing at all: the requestor waits in vain.
        Never,
        // The first piece of a transfer in pieces, then nothing more.
        FirstPieceOnly,
        // Nothing to any request, not even which types it offers: a
        // program that took the clipboard and stopped.
        Silent,
    };
    static constexpr size_t Piece = 256 * 1024;

    X11ClipboardOwner(const std::string& display, const std::string& type, std::string bytes,
                      Answer answer = Answer::Whole,
                      platform::X11Selection selection = platform::X11Selection::Clipboard);
    ~X11ClipboardOwner();
    X11ClipboardOwner(const X11ClipboardOwner&) = delete;
    X11ClipboardOwner& operator=(const X11ClipboardOwner&) = delete;

    // Whether it took the clipboard.
    bool owns() const;
    // The pieces sent of transfers in pieces (the empty last ones aside).
    int piecesSent() const;
    // The properties that requests asked it to answer into, one for each
    // request, by name: who asked ("_QT_SELECTION" is Qt's own clipboard,
    // on the thread that handles the window's events).
    std::vector<std::string> askedInto() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace testsupport
