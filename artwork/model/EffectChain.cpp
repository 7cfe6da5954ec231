#include "artwork/model/EffectChain.h"

#include "core/model/clsColorLookup.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace artwork {

namespace {

// The edge the crop takes off every side of the working image, in pixels.
constexpr int32_t CropEdge = 4;

// The rotated picture's canvas grows to the rotated bounds; the resize
// brings it back.
std::vector<ChainCall> rotateAndResizeBack(int16_t degrees, WorkingSize working) {
    return {EffectCall{"rotate", degrees}, ResizeCall{working.width, working.height}};
}

int32_t wholePixels(float pixels) { return static_cast<int32_t>(std::nearbyint(pixels)); }

// The raised edge, no wider than the working image allows: the server
// refuses an edge of half a side or more, and the whole run would be lost.
std::vector<ChainCall> raisedEdge(int16_t border, WorkingSize working) {
    const int32_t shorterSide = std::min(wholePixels(working.width), wholePixels(working.height));
    const int32_t edge = std::min<int32_t>(border, (shorterSide - 1) / 2);
    if (edge <= 0)
        return {};
    return {AdjustCall{"raise", "", double(edge), double(edge), 1}};
}

// Swirl, implode, explode and emboss smear the edges; the crop takes them
// off. (Cropping a square of the height, as a square picture would allow,
// would cut off the right part of a picture wider than high.)
std::vector<ChainCall> cropEdges(WorkingSize working) {
    const int32_t width = wholePixels(working.width) - 2 * CropEdge;
    const int32_t height = wholePixels(working.height) - 2 * CropEdge;
    if (width <= 0 || height <= 0)
        return {};
    const std::string edge = std::to_string(CropEdge);
    return {
        AdjustCall{"crop", std::to_string(width) + "x" + std::to_string(height) + "+" + edge + "+" + edge, 0, 0, 0}};
}

} // namespace

SizeTwips ArtWorkSize(int16_t proportions, SizeTwips screen, int16_t designWidth, int16_t designHeight) {
    double ratio = 1;
    if (proportions == ProportionsScreen && screen.height > 0)
        ratio = screen.width / screen.height;
    else if (proportions == ProportionsPattern && designHeight > 0)
        ratio = static_cast<double>(static_cast<float>(designWidth) / static_cast<float>(designHeight));
    if (ratio > 1)
        return {ArtWorkSideTwips, std::nearbyint(ArtWorkSideTwips / ratio)};
    return {std::nearbyint(ratio * ArtWorkSideTwips), ArtWorkSideTwips};
}

WorkingSize WorkingSizeOf(int widthPixels, int heightPixels) {
    return {static_cast<float>(widthPixels * 0.667), static_cast<float>(heightPixels * 0.667)};
}

ChainPlan PlanEffects(const EffectSettings& s, WorkingSize working) {
    ChainPlan plan;
    bool smearedEdges = false;
    if (s.Flip)
        plan[0] = {EffectCall{"flip", 0}};
    if (s.Flop)
        plan[1] = {EffectCall{"flop", 0}};
    if (s.Swirl != 0) {
        plan[2] = {EffectCall{"swirl", s.SwirlOption == SwirlAntiClockwise ? s.Swirl : -s.Swirl}};
        smearedEdges = true;
    }
    if (s.Implode) {
        plan[3] = {EffectCall{"implode", 1}};
        smearedEdges = true;
    }
    if (s.Explode) {
        plan[4] = {EffectCall{"implode", -2}};
        smearedEdges = true;
    }
    if (s.Negative)
        plan[5] = {EffectCall{"negate", 0}};
    if (s.Border != 0)
        plan[6] = raisedEdge(s.Border, working);
    if (s.ThreeDColorize != 0) {
        plan[7] = {EffectCall{"emboss", s.ThreeDColorize}};
        smearedEdges = true;
    }
    if (s.Sketch)
        plan[8] = {EffectCall{"coal", 1}};
    if (s.Smudge > 0)
        plan[9] = {EffectCall{"oil", s.Smudge}};
    if (s.Solarize > 0)
        plan[10] = {EffectCall{"sun", (100 - s.Solarize) * 2}};
    if (s.Rotate != 0)
        plan[11] = rotateAndResizeBack(s.Rotate, working);
    if (s.Equalize)
        plan[12] = {EffectCall{"equalize", 0}};
    if (s.Median)
        plan[13] = {EffectCall{"median", 4}};
    if (s.Normalize)
        plan[14] = {EffectCall{"normalize", 0}};
    if (s.Splatter > 0)
        plan[15] = {EffectCall{"spread", s.Splatter}};
    if (s.Grayscale)
        plan[16] = {EffectCall{"grayscale", 0}};
    if (s.ColorizeRed > 0 || s.ColorizeGreen > 0 || s.ColorizeBlue > 0)
        plan[17] = {AdjustCall{"Colorize", modMain::SharedColorLookup().RGBtoHEX(s.ColorizeColor),
                               double(s.ColorizeRed), double(s.ColorizeGreen), double(s.ColorizeBlue)}};
    if (s.Balance)
        plan[18] = {AdjustCall{"modulate", "", double(s.Brightness), double(s.Saturation), double(s.Hue)}};
    if (smearedEdges)
        plan[19] = cropEdges(working);
    return plan;
}

std::string ProgressText(int16_t step) {
    // The share of ProgressSteps as a whole percentage, halves rounding up.
    const int percent = (step * 200 + ProgressSteps) / (2 * ProgressSteps);
    return "Creating art work (" + std::to_string(percent) + "%)...";
}

platform::Outcome<std::string> RunEffects(core::ImageServer& server, const ChainPlan& plan, std::string image,
                                          const std::function<void()>& progress) {
    // Each step only reads the step before's result: the server's buffer is
    // taken over, not copied, and only the final picture becomes a text.
    struct Caller {
        core::ImageServer& server;
        std::string_view image;
        platform::Outcome<core::ImageBytes> operator()(const EffectCall& c) const {
            return server.effect<core::ImageBytes>(image, c.operation, c.amount, 0);
        }
        platform::Outcome<core::ImageBytes> operator()(const AdjustCall& c) const {
            return server.effectWithArguments<core::ImageBytes>(image, c.operation, c.argText, c.value1, c.value2,
                                                                c.value3);
        }
        platform::Outcome<core::ImageBytes> operator()(const ResizeCall& c) const {
            return server.resize<core::ImageBytes>(image, {.width = static_cast<int32_t>(std::nearbyint(c.width)),
                                                           .height = static_cast<int32_t>(std::nearbyint(c.height)),
                                                           .mode = 1});
        }
    };
    std::optional<core::ImageBytes> latest;
    for (const std::vector<ChainCall>& step : plan) {
        for (const ChainCall& call : step) {
            platform::Outcome<core::ImageBytes> result =
                std::visit(Caller{server, latest ? latest->bytes() : image}, call);
            if (!result)
                return platform::Outcome<std::string>::EndedAs(result);
            latest = std::move(*result);
        }
        progress();
    }
    return platform::Outcome<std::string>::Done(latest ? std::string(latest->bytes()) : std::move(image));
}

} // namespace artwork
