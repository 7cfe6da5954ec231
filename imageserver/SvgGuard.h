#pragma once

#include <filesystem>
#include <span>

// ImageMagick's SVG readers, each behind the check of SvgScan.h: every SVG
// they would parse is measured first, whether it comes as image data, as a
// file, as a picture inside an SVG ("data:" addresses) or as a file an SVG
// file names. An SVG the check refuses fails to read with the check's
// reason as the library's corrupt-image error.
//
// What the SVG renderer draws is held too. It writes the SVG as an MVG
// drawing into a temporary file and reads that back: the MVG reader runs
// only there, once for each SVG, and only on a drawing whose work
// (DrawingWork.h) is bounded; an MVG picture is never read otherwise. An
// MVG drawing names pictures to lay over it, which the renderer reads by
// name: while an SVG given as image data is drawn, no picture is read by
// name at all (only "data:" addresses, and the library's own files in the
// server's private folder), whatever the SVG's text hid the name in.
namespace lumexa {

// Puts the checks in front of the readers of `coders` (the coders the
// policy lets run); once, at set-up, before any read. `privateFolder` is
// where the library writes its own temporary files.
void guardSvgReaders(std::span<const char* const> coders, const std::filesystem::path& privateFolder);

} // namespace lumexa
