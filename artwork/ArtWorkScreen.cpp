/*
 * Asks the platform layer for both screen measures afresh on each call.
 */
#include "artwork/ArtWorkScreen.h"

#include "platform/gui/Screen.h"

artwork::SizeTwips ArtWorkScreenSize() {
    return {platform::gui::screenWidthTwips(), platform::gui::screenHeightTwips()};
}
