#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The eight directions of the drawing dialogs' direction pads, clockwise
// from up-and-left. A pad button carries its direction as the tag text
// ("TopLeft", "Top", ...), which its click hands on.
enum class PadDirection : int32_t { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

std::string_view DirectionTag(PadDirection direction);
// The direction a tag names; none for any other text, the empty tag included.
std::optional<PadDirection> DirectionFromTag(std::string_view Tag);
bool IsDiagonal(PadDirection direction);

// The button's cell in the 3 x 3 pad, column and row 0 to 2 from the top
// left; the centre cell holds no button.
struct PadCell {
    int column;
    int row;
    bool operator==(const PadCell&) const = default;
};
PadCell PadPosition(PadDirection direction);

// The pads' button arrays, index to direction: the symmetry and roll dialogs
// number the buttons clockwise from up-and-left, the gradient dialog row by
// row.
inline constexpr std::array<PadDirection, 8> ClockwisePadOrder{
    PadDirection::TopLeft,     PadDirection::Top,    PadDirection::TopRight,   PadDirection::Right,
    PadDirection::BottomRight, PadDirection::Bottom, PadDirection::BottomLeft, PadDirection::Left};
inline constexpr std::array<PadDirection, 8> RowByRowPadOrder{
    PadDirection::TopLeft, PadDirection::Top,        PadDirection::TopRight, PadDirection::Left,
    PadDirection::Right,   PadDirection::BottomLeft, PadDirection::Bottom,   PadDirection::BottomRight};

// The gradient painter's FromDirection for the side or corner: its place
// counted clockwise from up-and-left (TopLeft 0, ..., Left 7).
inline int32_t GradientFromDirection(PadDirection direction) { return static_cast<int32_t>(direction); }
