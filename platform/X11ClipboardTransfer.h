#pragma once

#include "platform/Outcome.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// The two X11 selections another program may hold: the clipboard (Copy,
// Paste) and the primary selection (text selected, pasted with the middle
// button).
enum class X11Selection { Clipboard, Primary };

// Takes what another program offers on the X11 clipboard, in one type,
// through a connection to the display of its own: the selection converted
// onto a window of that connection, its property read, a large offer in
// pieces (INCR). Made for a worker thread: it never touches the toolkit's
// own connection, so the window's thread goes on answering meanwhile.
class X11ClipboardTransfer {
public:
    // How long the owner may take to answer, or to send the next piece.
    static constexpr std::chrono::milliseconds DefaultAnswerWait{5000};
    // The most an owner may send: one that sends more is refused, not
    // kept in memory.
    static constexpr size_t MaxBytes = size_t{1} << 30;

    // Whether the program was built able to reach an X11 display.
    static bool Available();

    // The clipboard's content as the type (a MIME type, "image/png"), from
    // the display named (":0"): done with its bytes, or failed with the
    // reason for the user. stopped is asked between pieces and at least
    // every 50 ms while waiting; once it says so the transfer ends
    // cancelled.
    static Outcome<std::string> Take(const std::string& display, const std::string& type,
                                     const std::function<bool()>& stopped,
                                     std::chrono::milliseconds answerWait = DefaultAnswerWait,
                                     size_t maxBytes = MaxBytes, X11Selection selection = X11Selection::Clipboard);
};

} // namespace platform
