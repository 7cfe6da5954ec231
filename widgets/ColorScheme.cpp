/*
 * Turns a scheme number into the colours a bar paints with. Both ApplyColorScheme overloads check
 * the number, then fetch each colour through ColorSchemeColor(), which looks up the table's text
 * and has clsColorLookup convert it.
 */
#include "widgets/ColorScheme.h"

#include "core/model/clsColorLookup.h"
#include "platform/RunTimeError.h"

#include <string>

namespace {

bool isScheme(int32_t scheme) { return scheme >= 0 && scheme < ColorSchemeCount; }

} // namespace

int32_t ColorSchemeColor(int32_t scheme, int colour, clsColorLookup& colors) {
    if (!isScheme(scheme) || colour < 1 || colour > ColorsPerScheme)
        throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
    // Schemes count from 0 but colours from 1: scheme 1, colour 2 reads row 1, column 1,
    // "#D3C0C0".
    const std::string_view text = ColorSchemeTable[static_cast<size_t>(scheme)][static_cast<size_t>(colour - 1)];
    return colors.HEXtoRGB(std::string(text));
}

bool ApplyColorScheme(int32_t scheme, ToolBarSchemeColors& derived, clsColorLookup& colors) {
    // Checked before any assignment, so a bad number leaves derived untouched and doesn't reach
    // the throw in ColorSchemeColor().
    if (!isScheme(scheme))
        return false;
    auto colour = [&](int n) { return ColorSchemeColor(scheme, n, colors); };
    derived.FadeStartColor = colour(1);
    derived.FadeEndColor = colour(2);
    derived.ButtonBackColor = colour(4);
    // Colour 2 again, the same as FadeEndColor.
    derived.ButtonBackColorDown = colour(2);
    derived.ButtonBorderColor = colour(3);
    derived.BackFillColor = colour(5);
    derived.WindowBackColor = colour(6);
    return true;
}

bool ApplyColorScheme(int32_t scheme, StatusBarSchemeColors& derived, clsColorLookup& colors) {
    if (!isScheme(scheme))
        return false;
    auto colour = [&](int n) { return ColorSchemeColor(scheme, n, colors); };
    derived.FadeStartColor = colour(1);
    derived.FadeEndColor = colour(2);
    derived.BoxColor = colour(4);
    derived.BoxBorderColor = colour(3);
    derived.BackFillColor = colour(5);
    return true;
}
