#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A picture file's bytes, read once through one open descriptor: what the
// server checks of a file (its format, its size, what an SVG or PNG asks
// for) is what it then decodes, from memory, whatever replaces the file
// meanwhile. Symbolic links are followed, as the writers follow them.
namespace lumexa {

// The most bytes of image data or of a picture file the server decodes:
// twice a largest picture's pixels at 16 bits a sample with opacity, so
// that no picture the limits take is refused for its file, and no file
// holds more text or comments than the memory bound allows.
inline constexpr size_t kMostPictureBytes = size_t{512} << 20;

// The file's bytes. Refuses (a Refusal) a file that is not a regular file or
// that is larger than kMostPictureBytes, before reading it; a file that
// cannot be opened or read throws ImageMagick's file-open error, as its own
// reader would. Never waits on a FIFO. A large file is read a piece of
// kFileReadPieceBytes at a time, beforeEachPiece (when given) run before
// each: a camera's photo is tens of megabytes, each page of its copy a
// fault, which a busy machine makes slow.
inline constexpr size_t kFileReadPieceBytes = size_t{4} << 20;
std::string fileBytes(const std::string& path, const std::function<void()>& beforeEachPiece = {});

// Refuses image data of more than kMostPictureBytes.
void requirePictureBytes(size_t size, std::string_view what);

} // namespace lumexa
