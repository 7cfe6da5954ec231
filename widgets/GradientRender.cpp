/*
 * Paints a grid into a small image and drives the image server through the steps that turn such an
 * image into a finished rendering. Each server call is wrapped as a Step that takes the image
 * bytes and returns the next ones, so a rendering is first collected as a list and then run by
 * runChain. The order of the list matters, since every step works on the result of the one before.
 * The same runner serves the shorter chain that reads a picture into a pattern.
 */
#include "widgets/GradientRender.h"

#include "core/services/ImageServer.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// One server call on the current image, giving the next image.
using Step = std::function<platform::Outcome<std::string>(const std::string& image)>;

// Runs the steps in order; the first step that fails ends the chain.
std::optional<std::string> runChain(std::string image, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        platform::Outcome<std::string> result = step(image);
        if (!result)
            return std::nullopt;
        image = std::move(*result);
    }
    return image;
}

// The square is taken from the height alone, whatever the width: a height of 100 gives
// "92x92+4+4".
std::string cropGeometry(int32_t height) {
    const auto side = static_cast<int32_t>(std::nearbyint(height - 8.0));
    return std::to_string(side) + "x" + std::to_string(side) + "+4+4";
}

} // namespace

QImage GridImage(const GradientGrid& grid) {
    QImage image(grid.Width(), grid.Height(), QImage::Format_RGB32);
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const int32_t color = grid.Color(x, y);
            // The colour number holds red in the low byte and qRgb wants the channels apart, so
            // 0x0000FF is painted as pure red.
            image.setPixel(x, y, qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        }
    }
    return image;
}

// The inverse of the packing read in GridImage; alpha is dropped. Red 255, green 128 and blue 0
// give 255 + 256 x 128 = 33023.
int32_t PixelColor(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) + 256 * qGreen(pixel) + 65536 * qBlue(pixel);
}

std::optional<std::string> RenderGradientImage(core::ImageServer& server, const std::string& gridImageFile,
                                               const GradientEffects& effects, int32_t width, int32_t height) {
    auto operation = [&server](const char* name, int32_t amount1, int32_t amount2) -> Step {
        return [&server, name, amount1, amount2](const std::string& image) {
            return server.effect(image, name, amount1, amount2);
        };
    };
    const Step backToSize = [&](const std::string& image) {
        return server.resize(image, {.width = width, .height = height, .mode = 1});
    };

    // The steps hold the server, effects and sizes by reference. That works because runChain calls
    // them before this function returns; a list kept for longer would refer to dead parameters.
    std::vector<Step> steps;
    steps.push_back([&](const std::string& image) { return server.convert(100, "BMP", image); });
    if (effects.Flip)
        steps.push_back(operation("flip", 0, 0));
    if (effects.Flop)
        steps.push_back(operation("flop", 0, 0));
    steps.push_back([&](const std::string& image) {
        return server.resizeWithEffects(image, {.width = width,
                                                .height = height,
                                                .mode = 1,
                                                .swirl = effects.Swirl != 0,
                                                .swirlDegrees = effects.Swirl,
                                                .implode = effects.Implode,
                                                .negate = effects.Negate,
                                                .edge = effects.EdgeStyle != 0,
                                                .edgeSize = effects.EdgeSize,
                                                .edgeRaised = effects.EdgeStyle == 2});
    });
    if (effects.Emboss != 0)
        steps.push_back(operation("emboss", effects.Emboss, 0));
    // The crop leaves a square, so it needs the stretch after it: for a 200 x 100 target, 92 x 92
    // pixels are cut out and stretched to 200 x 100 again. Swirl and implode have already run
    // inside the resize step by now.
    if (effects.Swirl != 0 || effects.Implode || effects.Emboss != 0) {
        steps.push_back([&](const std::string& image) {
            return server.effectWithArguments(image, "crop", cropGeometry(height), 0, 0, 0);
        });
        steps.push_back(backToSize);
    }
    if (effects.Charcoal)
        steps.push_back(operation("coal", 1, 0));
    if (effects.OilPaint > 0)
        steps.push_back(operation("oil", effects.OilPaint, 0));
    // The setting counts from 1 because 0 means off: 1 sends 0, and 51 sends 100.
    if (effects.Solarize > 0)
        steps.push_back(operation("sun", (effects.Solarize - 1) * 2, 0));
    if (effects.Shade != 0)
        steps.push_back(operation("shade", effects.Shade, 45));
    // A turn can change the image's outer size, as a quarter turn swaps its sides, hence the
    // second stretch.
    if (effects.Rotate != 0) {
        steps.push_back(operation("rotate", effects.Rotate, 0));
        steps.push_back(backToSize);
    }
    return runChain(gridImageFile, steps);
}

std::optional<std::string> PatternImageFromPicture(core::ImageServer& server, const std::string& pictureFile,
                                                   int16_t width, int16_t height) {
    // The half turn reverses both axes and the flop reverses x again, so only y ends up reversed:
    // in a 4 x 4 image the pixel at (1, 0) goes to (2, 3) and then to (1, 3).
    return runChain(pictureFile, {
                                     [&](const std::string& image) {
                                         return server.resize(image, {.width = width, .height = height, .mode = 1});
                                     },
                                     [&](const std::string& image) { return server.effect(image, "rotate", 180, 0); },
                                     [&](const std::string& image) { return server.effect(image, "flop", 0, 0); },
                                 });
}
