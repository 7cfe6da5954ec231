#include "imageserver/PixelMemory.h"

#include <Magick++.h>
#include <cstdlib>
#include <sys/mman.h>

namespace lumexa {

namespace {

// The alignment ImageMagick gives its own aligned blocks: a cache line.
constexpr size_t kCacheLine = 64;

void* acquireAligned(const size_t count, const size_t quantum) {
    if (count == 0 || quantum == 0 || count > SIZE_MAX / quantum)
        return nullptr;
    const size_t size = count * quantum;
    const bool large = size >= kLeastLargePageBlock;
    void* block = nullptr;
    if (posix_memalign(&block, large ? kLeastLargePageBlock : kCacheLine, size) != 0)
        return nullptr;
    // Only a wish: where the system offers no large pages, the block works
    // in small ones as before.
    if (large)
        madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void relinquishAligned(void* block) { free(block); }

} // namespace

void keepPixelsInLargePages() {
    if constexpr (kPixelStoresAskForLargePages)
        MagickCore::SetMagickAlignedMemoryMethods(&acquireAligned, &relinquishAligned);
}

} // namespace lumexa
