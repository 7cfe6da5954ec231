#pragma once

#include <cstdint>

// Colour numbers (red in the low byte) used by the tests.
namespace gridcolors {
inline constexpr int32_t Black = 0x000000;
inline constexpr int32_t White = 0xFFFFFF;
inline constexpr int32_t Red = 0x0000FF;
inline constexpr int32_t Blue = 0xFF0000;
inline constexpr int32_t Green = 0x00FF00;
inline constexpr int32_t LightSteelBlue = 0xDEC4B0; // "lightsteelblue", #B0C4DE
inline constexpr int32_t GridLine = 0xAAAAAA;
} // namespace gridcolors
