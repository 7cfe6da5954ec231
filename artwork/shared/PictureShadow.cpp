/*
 * Works out the shadow's place in twips from the picture's, turning the pixel constants into twips
 * separately for each direction.
 */
#include "artwork/shared/PictureShadow.h"

#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QWidget>

namespace {

constexpr int ShadowOffset = 8;
constexpr int ShadowShrink = 4;

} // namespace

void PlaceShadowBehind(QWidget& shadow, const QWidget& picture) {
    const platform::gui::TwipsRect place = platform::gui::geometryTwips(picture);
    const int x = platform::gui::twipsPerPixelX();
    const int y = platform::gui::twipsPerPixelY();
    platform::gui::setGeometryTwips(shadow, {place.left + ShadowOffset * x, place.top + ShadowOffset * y,
                                             place.width - ShadowShrink * x, place.height - ShadowShrink * y});
    // Puts the shadow below its sibling widgets, the picture included if they share a parent.
    shadow.lower();
}
