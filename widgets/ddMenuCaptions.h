#pragma once

#include <array>
#include <string_view>

// The row captions of the main window's drop-down panels, row 0 first. The
// main window gives a panel as many rows as its list holds.
namespace ddMenuCaptions {

// "Send to" targets, in the order of the pages.
inline constexpr std::array<std::string_view, 5> ddMenuMove = {
    "Send to Grid Design", "Send to Art Work", "Send to Mosaic", "Send to Portfolio", "Send to Presentation",
};
inline constexpr std::array<std::string_view, 2> ddMenuWondra = {"Email Wondra", "Wallpaper Wondra"};
// Row k stands for the mosaic's grid size index 3 - k; the last row switches
// the grid off.
inline constexpr std::array<std::string_view, 5> ddMenuGridSize = {
    "Very large grid", "Large grid", "Medium grid", "Small grid", "No grid",
};
inline constexpr std::array<std::string_view, 2> ddMenuShowGrid = {"Show grid", "Hide grid"};
inline constexpr std::array<std::string_view, 4> ddMenuThumbSize = {
    "Small thumbnails",
    "Medium thumbnails",
    "Large thumbnails",
    "Very large thumbnails",
};

} // namespace ddMenuCaptions
