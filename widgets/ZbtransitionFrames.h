#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

// The animated show and hide of a form as pure arithmetic: which flags a
// transition's settings give, and what of the form is seen at each moment.
namespace transition {

// Animation flags, added together; the values are those of the window
// system's animated show and hide.
inline constexpr uint32_t Activate = 0x20000; // showing (and activating)
inline constexpr uint32_t Hide = 0x10000;
inline constexpr uint32_t Slide = 0x40000;
inline constexpr uint32_t Blend = 0x80000;
inline constexpr uint32_t Center = 0x10;
inline constexpr uint32_t HorPositive = 0x1; // left to right
inline constexpr uint32_t HorNegative = 0x2; // right to left
inline constexpr uint32_t VerPositive = 0x4; // top to bottom
inline constexpr uint32_t VerNegative = 0x8; // bottom to top

// Transition 0 roll, 1 slide, 2 blend; outside 0 to 2 error 380.
uint32_t TransitionFlag(int32_t transition);
// Direction 0 from the centre, 1 to 4 along one axis, 5 to 8 diagonally;
// outside 0 to 8 error 380.
uint32_t DirectionFlag(int32_t direction);
// Activate or Hide, plus the transition's flag, plus the direction's flag
// (added for blend too, where it plays no part).
uint32_t AnimationFlags(bool show, int32_t transition, int32_t direction);

// One moment of an animation, in the form's own coordinates.
struct Frame {
    QRect visible;        // the part of the form that is seen
    QPoint contentOffset; // where the form's picture is drawn (slide moves it)
    double opacity = 1.0; // of the whole form (blend)
    bool operator==(const Frame&) const = default;
};

// The frame at progress 0 (start) to 1 (end) of the animation that flags
// name, for a form of the given size. Blend fades the whole form; centre
// grows (or shrinks) the seen part about the middle; otherwise the seen part
// grows from (or shrinks towards) the edges the direction names, with the
// picture fixed (roll) or moving with the edge (slide). Extents are whole
// pixels, rounded half to even.
Frame FrameAt(uint32_t flags, QSize size, double progress);

} // namespace transition
