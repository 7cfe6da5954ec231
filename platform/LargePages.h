#pragma once

#include <cstddef>

namespace platform {

// Asks the system to back the whole pages of [start, start + size) with
// large pages where it offers them (transparent huge pages asked for by the
// program). A fresh buffer of megabytes otherwise takes a page fault, and
// the clearing of a page, for every 4 KiB first written, which on a virtual
// machine can cost more than the work that fills the buffer. Only a wish:
// where the system offers no large pages the buffer works in small ones.
void adviseLargePages(const void* start, size_t size);

} // namespace platform
