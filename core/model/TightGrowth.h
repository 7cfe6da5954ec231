#pragma once

#include "platform/LargePages.h"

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

// From this size on a buffer filled once in one pass asks for large pages.
inline constexpr size_t LargeBufferBytes = size_t{8} << 20;

// Room for all `count` elements a vector or string will hold, taken once, so
// that it is never copied as it fills. A buffer of megabytes asks for large
// pages (platform::adviseLargePages): in small ones each first write costs
// a page fault, dear on a busy machine.
template <typename Container>
void reserveWhole(Container& container, size_t count) {
    container.reserve(count);
    if (const size_t bytes = container.capacity() * sizeof(*container.data()); bytes >= LargeBufferBytes)
        platform::adviseLargePages(container.data(), bytes);
}
