#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Another program that drags data over a window of an X11 display and
// drops it there (XDND), on a connection of its own, and never answers a
// request for the data: as a program stopped in the middle of a drag.
// Built without xcb it drags nothing.
class X11DragSource {
public:
    // A drag of data in the types (MIME types, at most three).
    X11DragSource(const std::string& display, const std::vector<std::string>& types);
    ~X11DragSource();
    X11DragSource(const X11DragSource&) = delete;
    X11DragSource& operator=(const X11DragSource&) = delete;

    // Enters the top-level window (its X11 id) and moves over the point
    // of the screen.
    void Over(uint32_t window, int screenX, int screenY);
    // Drops the data where it was moved last.
    void Drop();

    // The window's answer to the last move: whether it takes the drop;
    // nothing before it answered.
    std::optional<bool> Accepted() const;
    // Whether the window said it is done with the drop.
    bool Finished() const;
    // The properties that requests for its data asked it to answer into,
    // one for each request.
    std::vector<std::string> askedInto() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace testsupport
