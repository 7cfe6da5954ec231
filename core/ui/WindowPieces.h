#pragma once

#include <functional>

namespace modMain {

// Work that must be done on the window's thread (it makes, fills or shows
// widgets) yet is too long to hold the window still: each call of piece
// does a part of it, a few tens of milliseconds at most, and answers
// whether work is left. The window's event loop turns between the pieces,
// so that the windows repaint and timers run. The user's input meanwhile
// is dropped, in every window, without walking their controls as
// disabling a window does (thousands of them cost a stretch of their
// own); a close made by code still closes. What a piece throws is thrown
// to the caller, and no piece runs after it. Without an application there
// is no loop to turn, and the pieces run back to back.
void RunInPieces(const std::function<bool()>& piece);

} // namespace modMain
