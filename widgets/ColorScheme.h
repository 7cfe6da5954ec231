#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class clsColorLookup;

// The program's three colour schemes of six colours each. The tool bar and
// the status bar each take a scheme number through their ColorScheme
// property and derive the colours they paint with; every other scheme colour
// in the program is read from the tool bar's public colours. Only the number
// is ever saved.
inline constexpr int32_t ColorSchemeCount = 3;
inline constexpr int ColorsPerScheme = 6;

// Colours 1 to 6 (at 0 to 5) of schemes 0 to 2, as "#RRGGBB".
inline constexpr std::array<std::array<std::string_view, ColorsPerScheme>, ColorSchemeCount> ColorSchemeTable{{
    {"#F0F0FF", "#C0C0D3", "#A4A4AD", "#D2D2DC", "#B3B3C7", "#D3D3E7"}, // "Blue steel"
    {"#FFF0F0", "#D3C0C0", "#ADA4A4", "#DCD2D2", "#C7B3B3", "#E7D3D3"}, // "Rosy"
    {"#F0FFF0", "#C0D3C0", "#A4ADA4", "#D2DCD2", "#B3C7B3", "#D3E7D3"}, // "Minty green"
}};

// The names of the schemes in the main window's View menu.
inline constexpr std::array<std::string_view, ColorSchemeCount> ColorSchemeNames{"Blue steel", "Rosy", "Minty green"};

// The colours a tool bar derives from its scheme, published for its hosts.
struct ToolBarSchemeColors {
    int32_t FadeStartColor = 0;      // 1: start of a horizontal bar's gradient
    int32_t FadeEndColor = 0;        // 2: its end; every button's back colour
    int32_t ButtonBackColor = 0;     // 4: the hover box
    int32_t ButtonBackColorDown = 0; // 2: the hover box of a pressed button
    int32_t ButtonBorderColor = 0;   // 3: the hover box's border and shadow
    int32_t BackFillColor = 0;       // 5: the bar's own back colour
    int32_t WindowBackColor = 0;     // 6: not painted by the bar; for hosts
};

// The colours a status bar derives from its scheme and keeps to itself.
struct StatusBarSchemeColors {
    int32_t FadeStartColor = 0; // 1: start of its gradient
    int32_t FadeEndColor = 0;   // 2: end of its gradient
    int32_t BoxColor = 0;       // 4: the rounded status box
    int32_t BoxBorderColor = 0; // 3: the box's border and shadow
    int32_t BackFillColor = 0;  // 5: the bar's own back colour
};

// The colour number of colour 1 to 6 of a scheme; Subscript out of range (9)
// for a scheme or colour outside the table.
int32_t ColorSchemeColor(int32_t scheme, int colour, clsColorLookup& colors);

// Derives the colours of scheme 0, 1 or 2. Any other number changes nothing
// and gives false; the bar repaints with the colours it has either way.
bool ApplyColorScheme(int32_t scheme, ToolBarSchemeColors& derived, clsColorLookup& colors);
bool ApplyColorScheme(int32_t scheme, StatusBarSchemeColors& derived, clsColorLookup& colors);
