#include "platform/HeapReuse.h"

#include <malloc.h>

namespace platform {

void KeepLargeBuffersForReuse() {
    // 32 MiB is the largest threshold the C library takes on 64-bit systems.
    constexpr int MapThreshold = 32 << 20;
    constexpr int TrimThreshold = 256 << 20;
    mallopt(M_MMAP_THRESHOLD, MapThreshold);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
    mallopt(M_ARENA_MAX, 1);
}

void GiveBackFreedMemory() { malloc_trim(0); }

} // namespace platform
