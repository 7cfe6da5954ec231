/*
 * Keeps a tile's stored values, the copies of them held for quick reading, and the totals shared
 * by a mosaic's tiles in step. A general change goes into the stored values first, then keepAtHand
 * rereads the ID, order and place, then recount works out pixels and look from them. Setters that
 * know which value they store skip the steps it cannot affect. Parent slots are emptied here too,
 * and a picture's pixel size is turned into a tile's.
 */
#include "mosaic/model/MosaicElements.h"

#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicNumbers.h"

#include <QString>
#include <cmath>
#include <limits>

namespace {

// A picture's extent in HIMETRIC, as the picture reports it on a screen of
// that many twips per pixel.
int32_t himetric(int pixels, int twipsPerPixel) {
    // An inch is 1440 twips or 2540 HIMETRIC: 100 pixels at 15 twips each are 1500 twips, which
    // gives 2645.83 and rounds to 2646.
    return static_cast<int32_t>(std::nearbyint(pixels * twipsPerPixel * (2540.0 / 1440.0)));
}

// Whether storing the value named may change the tile's pixels: any value
// but its numbers, which the commands that restack thousands of tiles store
// alone.
bool mayChangePixels(const std::string& name) {
    const QString named = QString::fromStdString(name);
    return named.compare("Order", Qt::CaseInsensitive) != 0 && named.compare("UID", Qt::CaseInsensitive) != 0;
}

} // namespace

QSize TilePixelSize(const platform::gui::Picture& picture, const platform::gui::TwipsPerPixel& twips) {
    return {twips.twipsToPixelsX(TileExtentTwips(himetric(picture.widthPixels(), twips.x))),
            twips.twipsToPixelsY(TileExtentTwips(himetric(picture.heightPixels(), twips.y)))};
}

void MosaicParent::empty() {
    picture = {};
    values.ResetValues();
    selected = false;
    enabled = false;
    visible = false;
    made.reset();
}

void MosaicTile::setAllValues(const std::string& text) {
    values_.setAllValues(text);
    // Must come before recount, which reads the ID kept here.
    keepAtHand();
    recount();
}

void MosaicTile::setValues(const std::string& name, const std::string& value) {
    values_.setValues(name, value);
    keepAtHand();
    if (mayChangePixels(name))
        recount();
}

void MosaicTile::setOtherValue(const std::string& name, const std::string& value) {
    values_.setValues(name, value);
    // Stands in for keepAtHand, so a name that keepAtHand reads must not be stored this way: its
    // kept copy would go stale.
    ++valuesVersion_;
    recount();
}

void MosaicTile::countIn(TileTally* tally) {
    tally_ = tally;
    if (!tally_)
        return;
    // The tile's whole present share goes in once, because recount later adds only differences.
    tally_->pixels += pixels_;
    if (look_)
        tally_->looks.add(*look_);
}

void MosaicTile::recount() {
    // The look is read once for both counts.
    std::optional<TileAppearance> appearance;
    if (!id_.empty())
        appearance = ReadableAppearanceOf(values_);
    const int64_t pixels = appearance ? mosaic::TilePixels(*appearance) : 0;
    std::optional<mosaic::TileLook> look;
    if (appearance)
        look = mosaic::LookOf(id_, *appearance);
    if (tally_) {
        // Only the change is added: going from 5000 pixels to 3000 adds -2000. The old figures are
        // therefore overwritten only after the tally is settled.
        tally_->pixels += pixels - pixels_;
        if (look != look_) {
            if (look_)
                tally_->looks.remove(*look_);
            if (look)
                tally_->looks.add(*look);
        }
    }
    pixels_ = pixels;
    look_ = std::move(look);
}

void MosaicTile::setPlaceValues(int64_t top, int64_t left) {
    // Kept as keepAtHand would read them back.
    const auto whole = [](int64_t twips) -> std::optional<int32_t> {
        // A place beyond 32 bits is still stored as text, but none is kept at hand.
        if (twips < std::numeric_limits<int32_t>::min() || twips > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(twips);
    };
    values_.setValues("Top", std::to_string(top));
    values_.setValues("Left", std::to_string(left));
    top_ = whole(top);
    left_ = whole(left);
    ++valuesVersion_;
}

void MosaicTile::setOrderValue(int32_t order) {
    values_.setValues("Order", std::to_string(order));
    hasOrder_ = true;
    order_ = order;
    ++valuesVersion_;
}

void MosaicTile::ResetValues() {
    values_.ResetValues();
    keepAtHand();
    recount();
}

MosaicTile::Held MosaicTile::takeAway() {
    Held held{std::move(values_), std::move(picture)};
    // (Values moved away leave none, as ResetValues does.)
    values_ = MosaicValues();
    picture = {};
    enabled = false;
    visible = false;
    selected = false;
    // With the values gone the ID becomes empty, so recount takes the tile's share out of the
    // tally.
    keepAtHand();
    recount();
    return held;
}

void MosaicTile::keepAtHand() {
    ++valuesVersion_;
    id_ = values_.Values("ID");
    const std::string order = values_.Values("Order");
    hasOrder_ = !order.empty();
    order_ = mosaic::WholeNumber(order);
    top_ = mosaic::WholeNumber(values_.Values("Top"));
    left_ = mosaic::WholeNumber(values_.Values("Left"));
}
