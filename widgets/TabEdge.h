#pragma once

#include <QImage>
#include <array>
#include <string_view>

// The six small pictures along a tab's top edge: for the front look a left
// corner "fl", a middle piece "fm" that stretches, a right corner "fr"; for
// the back look "bl", "bm", "br". They are drawn from letter tables; the
// letter W is the background, which a tab replaces by its back colour.
namespace widgets::TabEdge {

inline constexpr std::array<std::string_view, 6> Keys = {"fl", "fm", "fr", "bl", "bm", "br"};

// The height of the middle pieces, which keep it when they stretch.
inline constexpr int MiddleHeightPixels = 4;

// The background of the pictures a tab shows until it is first given a back
// colour.
inline constexpr QRgb DesignBackground = 0xFFECE9D8;

// The piece under key with background for W; the null image for an unknown
// key.
QImage Image(std::string_view key, QRgb background = 0xFFFFFFFF);

} // namespace widgets::TabEdge
