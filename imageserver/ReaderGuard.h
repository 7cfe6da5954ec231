#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// ImageMagick's readers, each behind the server's checks: every reader takes
// the bytes it decodes once, the checks of its format look at those bytes,
// and the reader decodes those same bytes from memory. A file a reader is
// named with (one an SVG file names, or the carrier of a hidden picture) is
// read through one open descriptor (FileBytes.h) and never opened by name
// again, so a file swapped meanwhile is never what is decoded.
//
// The checks, by format (a refused read fails with the check's reason as
// the library's corrupt-image error):
// - SVG: measured before it is parsed (SvgScan.h); never compressed.
// - MVG: read only as the SVG renderer's own drawing, once for each SVG, and
//   only when its work is bounded (DrawingWork.h).
// - PNG, MNG, JNG, GIF and JPEG: their text, comments and profiles are
//   measured before they are decoded (MetadataScan.h).
//
// An MVG drawing names pictures to lay over it, which the renderer reads by
// name: while an SVG given as image data is drawn, no picture is read by
// name at all (only "data:" addresses, and the library's own files in the
// server's private folder), whatever the SVG's text hid the name in. An SVG
// file the caller named may name other files.
namespace lumexa {

// Puts the checks in front of the readers of `coders` (the coders the
// policy lets run); once, at set-up, before any read. `privateFolder` is
// where the library writes its own temporary files.
void guardReaders(std::span<const char* const> coders, const std::filesystem::path& privateFolder);

// While it lives, the picture this thread decodes is a file its caller
// named (read into memory first), not image data: an SVG among them may
// draw the files it names.
class CallersFileRead {
public:
    CallersFileRead();
    ~CallersFileRead();
    CallersFileRead(const CallersFileRead&) = delete;
    CallersFileRead& operator=(const CallersFileRead&) = delete;

private:
    bool outer_;
};

// While it lives, a reader this thread runs on the file `path` decodes
// `bytes`, the file's bytes read already, instead of opening the file: for
// readers that read a file by name (the steganography reader its carrier).
struct FileAlreadyRead {
    FileAlreadyRead(std::string path, std::string_view bytes);
    ~FileAlreadyRead();
    FileAlreadyRead(const FileAlreadyRead&) = delete;
    FileAlreadyRead& operator=(const FileAlreadyRead&) = delete;

    const std::string path;
    const std::string_view bytes;
    const FileAlreadyRead* const outer;
};

} // namespace lumexa
