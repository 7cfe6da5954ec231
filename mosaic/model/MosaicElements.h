#pragma once

#include "core/services/ImageServer.h"
#include "mosaic/model/MosaicValues.h"
#include "mosaic/model/TileLooks.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Screen.h"

#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The elements of a mosaic as its page shows them: parent pictures (the
// picTile boxes), tiles on the canvas (Tile1) and the overlays that mark a
// parent's tiles (Highlight1). Places are in whole pixels, as the controls
// keep them; their twips are the pixels times the screen's twips per pixel.

// HIMETRIC to twips as a tile sizes itself to its picture.
inline constexpr double TileHimetricToTwips = 0.567;

// A tile's size in twips for a picture extent in HIMETRIC.
inline double TileExtentTwips(int32_t himetric) { return himetric * TileHimetricToTwips; }

// The size in pixels that a tile takes for its picture: its HIMETRIC size
// (through the twips per pixel given) as twips.
QSize TilePixelSize(const platform::gui::Picture& picture, const platform::gui::TwipsPerPixel& twips);

// What is made from a parent's picture once and kept for the parent's life.
struct ParentMade {
    // Names the parent's tile renderings (TileRenderings) for its life.
    uint64_t serial = 0;
    // The picture as BMP image text, as its picture box hands it out: what
    // its tiles are fitted from and what a save writes, as the server
    // handed it over.
    std::optional<core::ImageBytes> bitmap;
    // The picture as the mark object hands it out (JPEG image text): what
    // tells a picture already among the parents.
    std::optional<std::string> comparison;
};

// One slot of the parent list.
struct MosaicParent {
    platform::gui::Picture picture;
    MosaicValues values; // ParentValues: "ID", "AsArtWork"
    std::string caption;
    bool selected = false; // PictureSelected: the current parent
    bool enabled = false;  // a slot in use
    bool visible = false;
    // Goes with the picture when parents move up a slot; none for an empty slot.
    std::shared_ptr<ParentMade> made;

    // Leaves the slot without a parent: no picture, values or selection,
    // disabled and hidden (the caption stays as it was).
    void empty();
};

// What a mosaic's tiles ask of an opening together, which each tile keeps up
// to date as its values change (MosaicTile::countIn): their pixels
// (mosaic::TilePixels) and their looks, with the pixels of the parents'
// pictures the looks are fitted from.
struct TileTally {
    int64_t pixels = 0;
    mosaic::LookCounts looks;
};

// One tile element. Its values are changed only through the members below,
// which keep the ID (the link to its parent, "" for a free element), the
// stacking number and the place at hand for the scans that every operation
// makes, and the tile's pixels and look counted.
class MosaicTile {
public:
    const MosaicValues& values() const { return values_; }
    const std::string& ID() const { return id_; }
    // Whether an Order value is stored, and its number when it is a 32-bit
    // whole number.
    bool hasOrder() const { return hasOrder_; }
    const std::optional<int32_t>& Order() const { return order_; }
    // The Top and Left values (twips), when they are 32-bit whole numbers.
    const std::optional<int32_t>& Top() const { return top_; }
    const std::optional<int32_t>& Left() const { return left_; }
    // Counts the changes of the values, so that what shows them can tell
    // when they changed without comparing them.
    uint64_t valuesVersion() const { return valuesVersion_; }
    // The pixels the tile asks of the page (mosaic::TilePixels; none while
    // the element is free).
    int64_t pixels() const { return pixels_; }
    // Its look (mosaic::TileLookOf; none while the element is free).
    const std::optional<mosaic::TileLook>& look() const { return look_; }
    // From now on the tile keeps its pixels and its look counted in *tally
    // as its values change, so that the mosaic knows what all its tiles ask
    // without counting them again.
    void countIn(TileTally* tally);
    void setAllValues(const std::string& text);
    void setValues(const std::string& name, const std::string& value);
    // The same for a value that is kept at hand by none of the above (a
    // size, a turn or a mirroring), which leaves what is kept as it is: the
    // commands that store values of thousands of tiles look up no more than
    // the tile's look, to count it and its pixels.
    void setOtherValue(const std::string& name, const std::string& value);
    // Stores the Top and Left values (twips), kept at hand as they are.
    void setPlaceValues(int64_t top, int64_t left);
    // Stores the Order value (a stacking number), kept at hand as it is: a
    // parent's tiles to the front or back number tens of thousands.
    void setOrderValue(int32_t order);
    void ResetValues();
    // What a tile held: its values and its picture.
    struct Held {
        MosaicValues values;
        platform::gui::Picture picture;
    };
    // Leaves the element free as ResetValues leaves it, without its picture
    // and shown nowhere (not enabled, visible or selected), and hands back
    // what it held, so that it may be freed elsewhere: freeing tens of
    // thousands of tiles' values takes longer than the window may stand
    // still.
    Held takeAway();

    platform::gui::Picture picture;
    QRect place; // on the canvas
    bool enabled = false;
    bool visible = false;
    bool selected = false;

private:
    void keepAtHand();
    void recount();

    MosaicValues values_; // TileValues
    std::string id_;
    bool hasOrder_ = false;
    std::optional<int32_t> order_;
    std::optional<int32_t> top_;
    std::optional<int32_t> left_;
    uint64_t valuesVersion_ = 0;
    int64_t pixels_ = 0;
    std::optional<mosaic::TileLook> look_;
    TileTally* tally_ = nullptr;
};

// One overlay of "Show children".
struct MosaicHighlight {
    QRect place;
    bool visible = false;
};
