/*
 * Trims a byte range to the whole pages inside it before passing the hint on.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void adviseLargePages(const void* start, size_t size) {
    constexpr uintptr_t kPage = 4096;
    const auto first = reinterpret_cast<uintptr_t>(start);
    // Start rounds up, end down: 5000 to 13000 becomes 8192 to 12288.
    const uintptr_t from = (first + kPage - 1) & ~(kPage - 1), to = (first + size) & ~(kPage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace platform
