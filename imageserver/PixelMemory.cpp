#include "imageserver/PixelMemory.h"

#include "platform/LargePages.h"

#include <Magick++.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace lumexa {

namespace {

// The large blocks handed out, each with the start the C library gave it.
// (Never destroyed: ImageMagick may let blocks go as the process ends.)
struct LargeBlocks {
    std::mutex lock;
    std::unordered_map<void*, void*> starts;
};
LargeBlocks& largeBlocks() {
    static LargeBlocks* const blocks = new LargeBlocks;
    return *blocks;
}

// ImageMagick asks for a block of `size` bytes starting on a multiple of
// `alignment` (a cache line). A large block lies on a large-page boundary
// but starts one such unit past it, not on a page boundary: a store that
// starts on one, copied into one of ImageMagick's file-mapped stores (which
// start on one too), makes the C library's copy take a path that faults the
// file in page by page from the disk, and a blur of a camera's photo took a
// fifth longer so.
void* acquireAligned(const size_t size, const size_t alignment) {
    if (size == 0)
        return nullptr;
    void* block = nullptr;
    if (size < kLeastLargePageBlock)
        return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
    const size_t unit = std::max(alignment, sizeof(void*));
    void* start = nullptr;
    if (size > SIZE_MAX - unit || posix_memalign(&start, std::max(unit, kLeastLargePageBlock), size + unit) != 0)
        return nullptr;
    // Only a wish: where the system offers no large pages, the block works
    // in small ones as before.
    platform::adviseLargePages(start, size + unit);
    block = static_cast<char*>(start) + unit;
    LargeBlocks& blocks = largeBlocks();
    try {
        const std::lock_guard hold(blocks.lock);
        blocks.starts.emplace(block, start);
    } catch (...) {
        free(start);
        return nullptr;
    }
    return block;
}

// Any block: one ImageMagick took before these methods were set goes back
// as it came.
void relinquishAligned(void* block) {
    if (!block)
        return;
    LargeBlocks& blocks = largeBlocks();
    {
        const std::lock_guard hold(blocks.lock);
        if (const auto found = blocks.starts.find(block); found != blocks.starts.end()) {
            block = found->second;
            blocks.starts.erase(found);
        }
    }
    free(block);
}

} // namespace

void keepPixelsInLargePages() { MagickCore::SetMagickAlignedMemoryMethods(&acquireAligned, &relinquishAligned); }

} // namespace lumexa
