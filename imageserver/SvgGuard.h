#pragma once

// ImageMagick's SVG readers, each behind the check of SvgScan.h: every SVG
// they would parse is measured first, whether it comes as image data, as a
// file, as a picture inside an SVG ("data:" addresses) or as a file an SVG
// file names. An SVG the check refuses fails to read with the check's
// reason as the library's corrupt-image error.
namespace lumexa {

// Puts the check in front of the readers; once, at set-up, before any read.
void guardSvgReaders();

} // namespace lumexa
