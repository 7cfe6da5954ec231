#pragma once

#include "mosaic/model/TileLooks.h"
#include "platform/gui/Screen.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class clsMemMan;

// What the mosaic page takes on: the largest canvas, how far from its corner
// a tile may lie, and how much a mosaic document may ask before any of it is
// read into the page, so that a crafted file is refused before it costs
// minutes and gigabytes.
namespace mosaic {

// The largest canvas: what the image server takes as one picture.
inline constexpr int MaxCanvasSide = 16000;
inline constexpr int64_t MaxCanvasArea = int64_t(1) << 25;

// A tile's top-left corner lies at most one largest canvas side from the
// canvas's corner in each direction (pixels). The page keeps tiles there
// (a tile further out would lie outside any canvas all the same), so every
// place it writes reads back.
inline constexpr int MaxTileOffset = MaxCanvasSide;

// The tile elements the page numbers (16-bit indexes).
inline constexpr int32_t MaxTiles = 32767;
// Parent pictures: far more than any mosaic made by hand; each one read
// costs several image-server calls and a picture box.
inline constexpr int32_t MaxParents = 1024;

// The work a document may ask of the image server and of memory, in pixels,
// so that any document opens within half a minute and a gigabyte on this
// kind of machine (the server handles some 10 million pixels a second):
// - the squares the tiles are fitted into, together (a tile turned by an
//   angle other than quarter turns counts twice: its picture grows): two
//   largest canvases;
inline constexpr int64_t MaxTilePixels = 2 * MaxCanvasArea;
// - the parents' pictures together, each converted three times when read:
//   some eight megapixels, or 36 art works;
inline constexpr int64_t MaxParentPixels = int64_t(1) << 23;
// - each parent's pixels once for every tile size asked of it;
inline constexpr int64_t MaxFittingPixels = int64_t(1) << 25;
// - each look of a tile (its parent, size, turn and mirroring) made once:
//   its square's pixels for each quarter turn or mirroring, four times
//   that for a turn by another angle, and CallPixels for each call.
inline constexpr int64_t MaxTurnPixels = int64_t(1) << 25;
inline constexpr int64_t CallPixels = 4096;

// A tile's place in pixels held within MaxTileOffset of the canvas's corner.
int HeldTileOffset(int64_t pixels);
// A tile's place value in twips, moved to MaxTileOffset pixels when it lies
// beyond (as the tile would be placed), else as it is.
int64_t HeldTileTwips(int64_t twips, int twipsPerPixel);

// The pixels a tile of that look asks of the page, as MaxTilePixels counts
// them: the square it is fitted into, twice over for a turn other than
// quarter turns (its picture grows).
int64_t TilePixels(const TileAppearance& appearance);
// The same for a tile's values; 0 when its look cannot be read (such a tile
// is never rendered).
int64_t TilePixels(const MosaicValues& values);
// Why the page refuses tiles asking that many pixels together; nothing when
// they fit. An opening asks it of the document's tiles, and the page of its
// own before it adds or enlarges one, so that every mosaic it saves opens.
// (The page keeps the counts and pixels below the same way, and the fitting
// and turning pixels of its tiles' looks through LookCounts.)
std::optional<std::string> TilePixelsRefusal(int64_t tilePixels);
// The same for so many tiles.
std::optional<std::string> TileCountRefusal(int32_t tiles);
// The same for so many parent pictures, and for parent pictures of that
// many pixels together.
std::optional<std::string> ParentCountRefusal(int32_t parents);
std::optional<std::string> ParentPixelsRefusal(int64_t parentPixels);
// The same for fitting the parents into the tiles' sides, and for turning and
// mirroring the tiles' looks, asking that many pixels.
std::optional<std::string> FittingPixelsRefusal(int64_t fittingPixels);
std::optional<std::string> TurnPixelsRefusal(int64_t turnPixels);

// The pixels of the picture in image text as its header gives them, without
// reading the picture; 0 when it gives none.
int64_t PicturePixels(std::string_view imageText);

// What a mosaic document asks of the page. Entries whose kind or values
// cannot be read are counted where their kind can be read and otherwise left
// to the reading, which refuses them.
struct DocumentDemands {
    int32_t parents = 0;
    int32_t tiles = 0;
    // As the bounds above count them.
    int64_t tilePixels = 0;
    int64_t turnPixels = 0;
    // The name of the first tile entry lying beyond MaxTileOffset, if any.
    std::optional<std::string> farTile;
    // The tiles' looks, by the ID their tiles name, which give the fitting
    // and turning pixels.
    LookCounts looks;
    // Known once the parents' pictures are read (their pixels by ID): those
    // pixels together, and each parent's times its sides.
    int64_t parentPixels = 0;
    int64_t fittingPixels = 0;
};

// Measures the store's entries from their values alone (no picture is read;
// entry 0, the header, excepted), places through the twips per pixel given.
// eachEntry, when given, runs before each entry: a job's check, which stops
// the measuring of a large document by throwing.
DocumentDemands MeasureDocument(clsMemMan& store, const platform::gui::TwipsPerPixel& twips,
                                const std::function<void()>& eachEntry = {});
// Adds what the parents' pictures ask, from their pixels by ID.
void MeasureParents(DocumentDemands& demands, const std::map<std::string, int64_t>& pixelsOf);

// Why the page refuses a document asking that much; nothing when it does not.
std::optional<std::string> RefusalOf(const DocumentDemands& demands);

} // namespace mosaic
