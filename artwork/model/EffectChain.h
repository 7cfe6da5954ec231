#pragma once

#include "artwork/model/EffectSettings.h"
#include "core/services/ImageServer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The effect chain that turns a design into art work, apart from the page:
// the size of the art work, the working size of the chain, the choice of
// server calls from the effect settings (a pure function), and the run of
// those calls on one server.
namespace artwork {

// The options of the art work's proportions.
inline constexpr int16_t ProportionsSquare = 0;
inline constexpr int16_t ProportionsScreen = 1;
inline constexpr int16_t ProportionsPattern = 2;

// The art work's longer side.
inline constexpr double ArtWorkSideTwips = 7200;

struct SizeTwips {
    double width;
    double height;
};

// The art work's size: its longer side ArtWorkSideTwips, the shorter one to
// the whole twip (halves to even), by the ratio of width to height: 1 for
// "Square", the screen's for "Screen", the design's for "Pattern". A screen
// or design without height counts as square.
SizeTwips ArtWorkSize(int16_t proportions, SizeTwips screen, int16_t designWidth, int16_t designHeight);

// The size the chain works at, two thirds of the art work's pixels (its
// factor 0.667 in single precision); the display size is reached by the
// last resize.
struct WorkingSize {
    float width;
    float height;
};
WorkingSize WorkingSizeOf(int widthPixels, int heightPixels);

// One server call of the chain, on the working image.
// imh15(length, image, operation, amount, 0).
struct EffectCall {
    std::string operation;
    int32_t amount;
    bool operator==(const EffectCall&) const = default;
};
// imh19(length, image, operation, argText, value1, value2, value3).
struct AdjustCall {
    std::string operation;
    std::string argText;
    double value1;
    double value2;
    double value3;
    bool operator==(const AdjustCall&) const = default;
};
// imh08(height, length, image, 1, width): an exact smooth resize; the
// server takes the reals to whole pixels, halves to even.
struct ResizeCall {
    float width;
    float height;
    bool operator==(const ResizeCall&) const = default;
};
using ChainCall = std::variant<EffectCall, AdjustCall, ResizeCall>;

// The chain's twenty steps in their fixed order; a step whose control is
// off has no calls.
inline constexpr size_t ChainSteps = 20;
using ChainPlan = std::array<std::vector<ChainCall>, ChainSteps>;

// The calls the settings ask for: flip, flop, swirl (negative for the
// clockwise option), implode 1, explode (implode -2), negate, raise (an edge
// as wide as the border, but under half the working image's shorter side),
// emboss, charcoal, oil, solarize at (100 - value) x 2, rotate and the
// resize back to the working size, equalize, median 4, normalize, spread,
// grayscale, colorize with the colour's "#RRGGBB", modulate (brightness,
// saturation, hue); and last, after a swirl, implode, explode or 3D
// colorize, one crop of 4 pixels off every edge of the working image,
// unless a side is 8 pixels or less.
ChainPlan PlanEffects(const EffectSettings& settings, WorkingSize working);

// A run calls for progress this many times: once before the first step and
// once after each step, run or skipped.
inline constexpr int16_t ProgressSteps = 21;
// "Creating art work (5%)..." for step 1, up to 100% for step 21.
std::string ProgressText(int16_t step);

// Runs the plan on the image, one call after the other on the server, each
// on the previous call's answer; progress is called after every step, run
// or skipped. The final image; or, when a call did not end done, the run
// stops there and ends as that call did, with its reason.
platform::Outcome<std::string> RunEffects(core::ImageServer& server, const ChainPlan& plan, std::string image,
                                          const std::function<void()>& progress);

} // namespace artwork
