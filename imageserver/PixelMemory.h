#pragma once

#include <cstddef>

// Where ImageMagick keeps the pixels of a picture held on the heap.
namespace lumexa {

// Blocks from this size on (a picture of 512x512 pixels or more) are asked
// to lie in large pages.
inline constexpr size_t kLeastLargePageBlock = size_t{2} << 20;

// Makes ImageMagick's aligned blocks (the pixel stores of the pictures it
// holds on the heap) of kLeastLargePageBlock or more lie on a large-page
// boundary (starting a cache line past it) and asks the system to back
// them with large pages where it offers them. A picture's store is first
// written a row at a time, and this ImageMagick clears every store before
// it lets it go, the rows never written among them (as when an operation
// stops part-way): in pages of 4 KiB each first write costs the system a
// fault, which on a virtual machine turns a 24-megapixel store's clearing
// into most of a second; in large pages 512 times fewer. Blocks and pixels
// are otherwise as before.
// Called once, before ImageMagick holds any picture.
void keepPixelsInLargePages();

} // namespace lumexa
