#pragma once

#include <algorithm>
#include <cstddef>

// Makes room in a vector or string for `more` elements: exactly as many as
// needed while it holds at most `smallSize`, so that the many small stores of
// a document keep no spare capacity; doubling beyond, so that large ones
// still fill in linear time.
template <typename Container>
void makeRoom(Container& container, size_t more, size_t smallSize) {
    const size_t needed = container.size() + more;
    if (needed > container.capacity())
        container.reserve(needed <= smallSize ? needed : std::max(needed, container.capacity() * 2));
}
