/*
 * Judges the display's colour depth and its size separately, giving a message to show or nothing
 * when the display will do.
 */
#include "app/DisplayCheck.h"

#include "core/model/Variant.h"

std::optional<DisplayMessage> ColorDepthProblem(int bitsPerPixel) {
    if (bitsPerPixel >= 16)
        return std::nullopt;
    return DisplayMessage{"Serious problem",
                          "I'm sorry but Tesselo! needs your monitor to be set to use 16 bit color or better.\r\r"
                          "Please adjust your display settings and try again."};
}

std::optional<DisplayMessage> ScreenSizeWarning(float widthPixels, float heightPixels) {
    // Both sides must reach their limit: 1280 x 720 is wide enough but still gets the warning,
    // while exactly 1024 x 768 passes.
    if (widthPixels >= 1024 && heightPixels >= 768)
        return std::nullopt;
    return DisplayMessage{"Warning", "Tesselo! works best if your screen is set to 1024x768 pixels or better. \r\r"
                                     "Your current screen setting is " +
                                         core::numberToText(widthPixels) + "x" + core::numberToText(heightPixels) +
                                         " pixels.\r\r"
                                         "Please adjust your display settings to get the best out of Tesselo!"};
}
