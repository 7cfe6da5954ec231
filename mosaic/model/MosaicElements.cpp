#include "mosaic/model/MosaicElements.h"

#include "platform/gui/Screen.h"

QSize TilePixelSize(const platform::gui::Picture& picture) {
    return {platform::gui::twipsToPixelsX(TileExtentTwips(picture.widthHimetric())),
            platform::gui::twipsToPixelsY(TileExtentTwips(picture.heightHimetric()))};
}

void MosaicTile::setAllValues(const std::string& text) {
    values_.setAllValues(text);
    id_ = values_.Values("ID");
}

void MosaicTile::setValues(const std::string& name, const std::string& value) {
    values_.setValues(name, value);
    id_ = values_.Values("ID");
}

void MosaicTile::ResetValues() {
    values_.ResetValues();
    id_.clear();
}
