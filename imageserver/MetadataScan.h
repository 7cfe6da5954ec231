#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What a picture's text, comments and profiles would ask of ImageMagick's
// readers, measured from its bytes before they are decoded. The readers
// keep all of them in memory, several times over, and report no progress
// while they read them: a PNG of a megabyte whose five compressed text
// chunks unpack into 200 MB each held a reader for a minute and took 2 GB;
// 100,000 empty text chunks held it for most of one too.
namespace lumexa {

// The most bytes of text, comments and profiles one picture may carry, as
// they are unpacked: far more than cameras and drawing programs write (an
// ICC profile of a few megabytes, XMP of some more).
inline constexpr size_t kMostMetadataBytes = size_t{32} << 20;
// The most ancillary chunks (text, profiles, and the like) a PNG, MNG or
// JNG may hold.
inline constexpr size_t kMostPngChunks = 4096;

// Why the picture may not be decoded by the reader of `format` (its name in
// capitals): the ancillary chunks of a PNG, MNG or JNG (compressed text and
// profiles as they unpack) and the comments, application data and profiles
// of a GIF or JPEG holding more than kMostMetadataBytes in all, or more than
// kMostPngChunks ancillary chunks. nullopt when it may, and for other
// formats. Malformed bytes are measured as far as they go; the reader
// reports what is wrong with them.
std::optional<std::string> metadataBomb(std::string_view format, std::string_view bytes);

} // namespace lumexa
