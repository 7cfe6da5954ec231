#include "mosaic/model/MosaicElements.h"

#include "mosaic/model/MosaicNumbers.h"

#include <cmath>

namespace {

// A picture's extent in HIMETRIC, as the picture reports it on a screen of
// that many twips per pixel.
int32_t himetric(int pixels, int twipsPerPixel) {
    return static_cast<int32_t>(std::nearbyint(pixels * twipsPerPixel * (2540.0 / 1440.0)));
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
    keepAtHand();
}

void MosaicTile::setValues(const std::string& name, const std::string& value) {
    values_.setValues(name, value);
    keepAtHand();
}

void MosaicTile::setOtherValue(const std::string& name, const std::string& value) {
    values_.setValues(name, value);
    ++valuesVersion_;
}

void MosaicTile::ResetValues() {
    values_.ResetValues();
    keepAtHand();
}

void MosaicTile::keepAtHand() {
    ++valuesVersion_;
    id_ = values_.Values("ID");
    const std::string order = values_.Values("Order");
    hasOrder_ = !order.empty();
    order_ = mosaic::WholeNumber(order);
}
