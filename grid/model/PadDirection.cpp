/*
 * Turns pad directions into their tag texts and back, and into places on the 3 x 3 pad.
 */
#include "grid/model/PadDirection.h"

namespace {

// In the order of the enum's values, which both tag functions rely on: "Right" stands at place 3,
// the value of PadDirection::Right. Reordering one without the other would mix up the buttons.
constexpr std::array<std::string_view, 8> Tags{"TopLeft",     "Top",    "TopRight",   "Right",
                                               "BottomRight", "Bottom", "BottomLeft", "Left"};

} // namespace

// A value outside the eight directions makes at() throw std::out_of_range.
std::string_view DirectionTag(PadDirection direction) { return Tags.at(static_cast<size_t>(direction)); }

std::optional<PadDirection> DirectionFromTag(std::string_view Tag) {
    for (size_t i = 0; i < Tags.size(); ++i)
        if (Tags[i] == Tag)
            return static_cast<PadDirection>(i);
    return std::nullopt;
}

bool IsDiagonal(PadDirection direction) {
    switch (direction) {
    case PadDirection::TopLeft:
    case PadDirection::TopRight:
    case PadDirection::BottomRight:
    case PadDirection::BottomLeft: return true;
    default: return false;
    }
}

PadCell PadPosition(PadDirection direction) {
    switch (direction) {
    case PadDirection::TopLeft: return {0, 0};
    case PadDirection::Top: return {1, 0};
    case PadDirection::TopRight: return {2, 0};
    case PadDirection::Right: return {2, 1};
    case PadDirection::BottomRight: return {2, 2};
    case PadDirection::Bottom: return {1, 2};
    case PadDirection::BottomLeft: return {0, 2};
    case PadDirection::Left: return {0, 1};
    }
    // Reached only by a value outside the enum's eight, which gets the buttonless centre.
    return {1, 1};
}
