#include "imageserver/PixelMemory.h"

#include "platform/LargePages.h"

#include <Magick++.h>
#include <algorithm>
#include <cstdlib>

namespace lumexa {

namespace {

// ImageMagick asks for a block of `size` bytes starting on a multiple of
// `alignment` (a cache line).
void* acquireAligned(const size_t size, const size_t alignment) {
    if (size == 0)
        return nullptr;
    const bool large = size >= kLeastLargePageBlock;
    void* block = nullptr;
    if (posix_memalign(&block, large ? std::max(alignment, kLeastLargePageBlock) : alignment, size) != 0)
        return nullptr;
    // Only a wish: where the system offers no large pages, the block works
    // in small ones as before.
    if (large)
        platform::adviseLargePages(block, size);
    return block;
}

void relinquishAligned(void* block) { free(block); }

} // namespace

void keepPixelsInLargePages() { MagickCore::SetMagickAlignedMemoryMethods(&acquireAligned, &relinquishAligned); }

} // namespace lumexa
