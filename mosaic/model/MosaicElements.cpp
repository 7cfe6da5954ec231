#include "mosaic/model/MosaicElements.h"

#include "mosaic/model/MosaicNumbers.h"
#include "platform/gui/Screen.h"

QSize TilePixelSize(const platform::gui::Picture& picture) {
    return {platform::gui::twipsToPixelsX(TileExtentTwips(picture.widthHimetric())),
            platform::gui::twipsToPixelsY(TileExtentTwips(picture.heightHimetric()))};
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
