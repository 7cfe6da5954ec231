#pragma once

// Process-wide settings of ImageMagick, made once when the library loads.
namespace lumexa {

// Pixel-cache limits that bound what one hostile picture can cost:
inline constexpr unsigned long long kMaxWidth = 16000;
inline constexpr unsigned long long kMaxHeight = 16000;
inline constexpr unsigned long long kMaxArea = 128000000;      // pixels
inline constexpr unsigned long long kMaxMemory = 256ull << 20; // heap pixel caches, bytes
inline constexpr unsigned long long kMaxMap = 256ull << 20;    // mapped pixel caches, bytes
inline constexpr unsigned long long kMaxDisk = 64ull << 20;    // pixel caches on disk (MPC files), bytes
inline constexpr unsigned long long kMaxFrames = 1000;         // images in one list
// The largest picture the server makes itself (resized, bordered, framed,
// put on a canvas): what the heap cache holds at 8 bytes a pixel (four
// 16-bit samples).
inline constexpr unsigned long long kMaxPixels = kMaxMemory / 8;

// Starts ImageMagick, sets the limits and the security policy. Safe to call
// more than once; the first call does the work.
void setUpImaging();

} // namespace lumexa
