#pragma once

#include "platform/AutomationServer.h"

#include <Magick++.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// How pictures enter and leave the server: image bytes with a length, files
// read under the reading rule, and files written whole or not at all.
namespace lumexa {

enum class Warnings {
    ToStandardError, // written to standard error, otherwise ignored
    AreErrors,       // thrown like errors
};

// Image bytes as their encoder left them (ImageMagick's own buffer, the
// text the PNG writer made, or a file's pages in memory), so that they are
// handed on without a copy. Copies share the bytes.
class EncodedImage {
public:
    explicit EncodedImage(Magick::Blob blob);
    explicit EncodedImage(std::string bytes);
    // Bytes that `keeper` keeps in memory.
    EncodedImage(std::shared_ptr<const void> keeper, std::string_view bytes)
        : keeper_(std::move(keeper)), bytes_(bytes) {}
    std::string_view bytes() const { return bytes_; }
    // The bytes as a method's result, still without a copy.
    platform::AutomationResult handedOn() && { return {std::move(keeper_), bytes_}; }

private:
    std::shared_ptr<const void> keeper_;
    std::string_view bytes_;
};

// The bytes of an open file, its pages mapped into memory (a file just
// written is in the page cache already: no copy, and no fresh pages to
// clear); the mapping outlives the descriptor. None for an empty file or
// one that cannot be mapped.
std::optional<EncodedImage> mappedFile(int descriptor);

// Decodes exactly `length` bytes of `data` (0 <= length <= data's size and
// at most kMostPictureBytes, else a Refusal), read where they are; the
// format comes from the content, and a picture larger than the server takes
// is refused before it is decoded. Only the first frame is decoded: methods
// work on it alone. `formatHint` names the format of bytes the server
// encoded itself (some formats carry no signature), which are neither
// sniffed nor measured first. Once decoded, `data` is let go when it is an
// argument its caller handed over (AutomationHandedOverTexts): the caller
// of decodeImageBlob reads it no more.
Magick::Image decodeImageBlob(std::string_view data, int32_t length, Warnings warnings = Warnings::ToStandardError,
                              std::string_view formatHint = {});

// Reads a file under the reading rule: its bytes read once (FileBytes.h) and
// decoded as image data is, the file's extension naming formats without a
// signature; a layered PSD is flattened ("Flattening image ..." on standard
// output), any other file with several frames keeps its first ("Destroying
// excess image frames! ..."). The path must be a plain file name
// (refusePathSyntax); a relative one is taken in the server's folder.
Magick::Image readImageFile(std::string_view path, Warnings warnings);

// The picture's attributes without its pixels, from the file's bytes read
// once; no frame rule. Warnings are errors.
Magick::Image pingImageFile(std::string_view path);

// The picture of width x height hidden in the carrier file (a path as
// readImageFile takes it), recovered by ImageMagick's steganography reader
// from the file's bytes read once; it takes the carrier's format. Warnings
// are errors.
Magick::Image readHiddenPicture(std::string_view carrierPath, size_t width, size_t height);

// A colour text through ImageMagick's colour lookup (its names and "#RRGGBB");
// an unknown text throws the library's option error naming it.
Magick::Color colorArgument(std::string_view text);

// Refuses, with the bad-image detail, a picture without pixels.
void requireValid(const Magick::Image& image);

// Direct class, true colour, non-linear RGB.
void forceTrueColor(Magick::Image& image);

// What the encoding does to the picture before its encoder sees it: its
// virtual canvas reset (crops and rotations leave one), its format made the
// settings', a GIF's colours reduced as its writer would.
void prepareForEncoding(Magick::Image& image);

// The picture encoded in its current format and settings, prepared first.
EncodedImage encodeImageBlob(Magick::Image& image);
// The same for a picture the caller has done with: a large one is written
// into a temporary file and let go before the file is read, so that the
// picture and its encoding are never held in memory together (as
// ImageMagick's writers never hold them when they write a file). The
// picture is left empty.
EncodedImage encodeImageBlob(Magick::Image&& image);

// The picture written by ImageMagick's writer of its format, into memory.
// ImageMagick's in-memory blob grows by doubling and cannot pass the largest
// single allocation the server lets ImageMagick make (256 MiB): a writer
// whose bytes outgrew it failed part-way and then ended the process at its
// next write (an assertion of the library), as PSD did for a camera's
// photo. A picture of a few megapixels or more, whose bytes may come near
// that, is written into a stream of the server's own, which grows as far
// as memory allows, as a file would.
EncodedImage writtenByImageMagick(Magick::Image& image);

// Looks at the encoded bytes before they replace the target; throws to stop
// the write. The picture's format is then the one written.
using WriteCheck = std::function<void(std::string_view bytes)>;

// Writes the picture to `path` (a relative one in the server's folder) in
// the format its extension names (or its own format when the extension
// names none) through a temporary file in the same folder, renamed over
// the target: a failed or stopped write leaves the old file whole and no
// temporary file behind. The formats whose writers write a file as they
// encode it (PNG, BMP, JPEG, TIFF, GIF, PCX, PSD, JPEG 2000 and the like)
// are encoded straight into the temporary file, as ImageMagick's own
// command writes a file; others are encoded in memory first. MPC, which is
// two files, is written in the server's private folder and copied, and
// cannot be checked.
void writeImageFile(Magick::Image& image, std::string_view path, const WriteCheck& check = {});

// Formats ImageMagick draws pictures from (SVG, MVG) but writes no picture
// in: its writers wrote nothing for a picture drawn from one (while
// reporting success), and refused any other. A picture drawn from one that
// keeps its format is encoded as PNG; a caller that names one is refused.
bool isDrawingFormat(std::string_view format);
void refuseDrawingFormat(std::string_view format);

// Refuses a path that ImageMagick would not take as a plain file name: a
// format prefix ("png:x", also "text:" or "fd:"), a leading "@" (a list of
// files) or "|" (a command), a trailing "[...]" (frames or a size), "-"
// (standard input/output), a zero byte, the empty text, or a name too long
// for ImageMagick's file-name buffer.
void refusePathSyntax(std::string_view path);

// Refuses a path where a file is that is not a regular file: reading a
// FIFO without a writer would wait for ever, and writing over a device
// would replace it. A missing file is the reader's or writer's to report.
void refuseSpecialFile(std::string_view path);

// size_t from a caller's quality; negative values mean the default.
size_t qualityValue(int32_t quality);

} // namespace lumexa
