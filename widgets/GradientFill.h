#pragma once

#include "widgets/GradientGrid.h"

#include <cstdint>
#include <random>

// The fills that build the gradient painter's grid without the image server.

// The channel-wise mean of two colours, halves to the even neighbour
// (channels 168.5 -> 168, 169.5 -> 170).
int32_t AverageColors(int32_t Color1, int32_t Color2);

// The side or corner where a gradient's start colour sits.
enum FromDirection : int32_t {
    FromTopLeft = 0,
    FromTop = 1,
    FromTopRight = 2,
    FromRight = 3,
    FromBottomRight = 4,
    FromBottom = 5,
    FromBottomLeft = 6,
    FromLeft = 7,
};

// Sizes the grid for the direction (a side takes two cells, a corner four)
// and writes start, end and, in the two other corners, their mean. Any other
// direction leaves size and cells as they were; returns whether it built.
bool BuildGradientGrid(GradientGrid& grid, int32_t StartColor, int32_t EndColor, int32_t direction);

// The painter's source of random colours: seeded once, so every fill draws
// on and two fills in quick succession never repeat each other.
class RandomColorSource {
public:
    RandomColorSource();
    // Uniform in [0, 1).
    double Next();

private:
    std::mt19937_64 generator_;
};

// Every cell a random colour, column by column (within a column top first),
// three draws per cell, red first; each channel round(draw x 255), halves to
// even. The grid keeps its size.
void FillRandomColors(GradientGrid& grid, RandomColorSource& random);
