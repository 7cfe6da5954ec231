#pragma once

// Process-wide settings of ImageMagick, made once when the library loads.
namespace lumexa {

// Where the pixels of the pictures a call holds at once may live: up to
// 256 MiB on the heap, then up to 512 MiB in files of the server's private
// temporary folder mapped into memory (pages the system may write out
// rather than keep), then up to 1 GiB more in such files read and written a
// row at a time, which is slow for effects that read pixels out of order.
// These are the values of Debian's ImageMagick policy, which caps them, and
// so the room ImageMagick's own converter has: an effect that holds a
// 6000x4000 camera photo (192 MB) three times over works in memory, one
// that holds it four or five times over still fits.
inline constexpr unsigned long long kMaxMemory = 256ull << 20;
inline constexpr unsigned long long kMaxMap = 512ull << 20;
inline constexpr unsigned long long kMaxDisk = 1ull << 30;
inline constexpr unsigned long long kMaxFrames = 1000; // images in one list
// What one picture may be, whether decoded or made by the server (resized,
// bordered, framed, put on a canvas): at most what the heap holds, at this
// ImageMagick's 8 bytes a pixel (four 16-bit samples), so that the largest
// picture decodes in memory in about a second; larger ones are refused
// before any pixel is decoded.
inline constexpr unsigned long long kMaxWidth = 16000;
inline constexpr unsigned long long kMaxHeight = 16000;
inline constexpr unsigned long long kMaxPixels = kMaxMemory / 8;

// Starts ImageMagick, sets the limits and the security policy, and gives it
// a temporary folder of its own that only the user can enter, removed with
// its contents when the library is unloaded. Safe to call more than once;
// the first call does the work.
void setUpImaging();

} // namespace lumexa
