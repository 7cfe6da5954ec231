#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How long ImageMagick's drawing of a vector drawing (the MVG text its SVG
// renderer writes) would take, estimated from the text before it is drawn:
// a few lines of text can ask for hours of drawing (thousands of shapes as
// large as the canvas, drawn one over another), and a caller without a stop
// would wait for all of it.
namespace lumexa {

// The work of drawing, in units of one pixel of a plain rectangle filled
// (about 80 ns of one processor here). Each shape costs a fixed part, a
// part for each point of its outline, and a part for the pixels of its
// bounding box on the canvas, more for curved or turned outlines and for
// strokes, whose edges the renderer measures at every pixel; parts used
// again (use, patterns, clip paths, masks) cost at each use.
inline constexpr uint64_t kMostDrawingWork = uint64_t{375'000'000}; // about 30 s
// Parts used inside parts that are used: at most this deep.
inline constexpr int kMostDrawingReuse = 16;

// Why the drawing may not be drawn: more work than kMostDrawingWork, or
// parts reused deeper than kMostDrawingReuse (or within themselves).
// nullopt when it may be drawn. The estimate errs towards more work: it
// counts every shape wherever it is, inside definitions too.
std::optional<std::string> costlyDrawing(std::string_view mvg);

} // namespace lumexa
