#include "widgets/GradientFill.h"

#include <array>
#include <cmath>

namespace {

int32_t channel(int32_t color, int shift) { return (color >> shift) & 0xFF; }

int32_t roundedHalf(int32_t sum) { return static_cast<int32_t>(std::nearbyint(sum / 2.0)); }

// What each cell of a gradient grid holds: start, mean or end colour.
enum class Cell { S, A, E };

struct GradientLayout {
    int16_t width;
    int16_t height;
    std::array<Cell, 4> cells; // row by row, left first
};

constexpr std::array<GradientLayout, 8> gradientLayouts{{
    {2, 2, {Cell::S, Cell::A, Cell::A, Cell::E}}, // top left corner
    {1, 2, {Cell::S, Cell::E}},                   // top side
    {2, 2, {Cell::A, Cell::S, Cell::E, Cell::A}}, // top right corner
    {2, 1, {Cell::E, Cell::S}},                   // right side
    {2, 2, {Cell::E, Cell::A, Cell::A, Cell::S}}, // bottom right corner
    {1, 2, {Cell::E, Cell::S}},                   // bottom side
    {2, 2, {Cell::A, Cell::E, Cell::S, Cell::A}}, // bottom left corner
    {2, 1, {Cell::S, Cell::E}},                   // left side
}};

int32_t channelOf(double draw) { return static_cast<int32_t>(std::nearbyint(draw * 255)); }

} // namespace

int32_t AverageColors(int32_t Color1, int32_t Color2) {
    const int32_t red = roundedHalf(channel(Color1, 0) + channel(Color2, 0));
    const int32_t green = roundedHalf(channel(Color1, 8) + channel(Color2, 8));
    const int32_t blue = roundedHalf(channel(Color1, 16) + channel(Color2, 16));
    return red + 256 * green + 65536 * blue;
}

bool BuildGradientGrid(GradientGrid& grid, int32_t StartColor, int32_t EndColor, int32_t direction) {
    if (direction < 0 || direction >= static_cast<int32_t>(gradientLayouts.size()))
        return false;
    const GradientLayout& layout = gradientLayouts[static_cast<size_t>(direction)];
    grid.setWidth(layout.width);
    grid.setHeight(layout.height);
    const int32_t mean = AverageColors(StartColor, EndColor);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const Cell cell = layout.cells[static_cast<size_t>(y * layout.width + x)];
            grid.setColor(x, y, cell == Cell::S ? StartColor : cell == Cell::E ? EndColor : mean);
        }
    }
    return true;
}

RandomColorSource::RandomColorSource() : generator_(std::random_device{}()) {}

double RandomColorSource::Next() {
    // The top 53 bits as a fraction: never 1.0, which the standard
    // distributions can give after rounding.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void FillRandomColors(GradientGrid& grid, RandomColorSource& random) {
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const int32_t red = channelOf(random.Next());
            const int32_t green = channelOf(random.Next());
            const int32_t blue = channelOf(random.Next());
            grid.setColor(x, y, red + 256 * green + 65536 * blue);
        }
    }
}
