#pragma once

#include <cstdint>
#include <string>

// Colours and their text in pattern text, palettes and dialogs. A colour is
// a colour number (red in the lowest byte, then green, then blue); its text
// is "#RRGGBB", the number itself in decimal, or a name of the colour table.
namespace modMain {

// The colour's name in the shared colour table, else "#RRGGBB".
std::string ColorToText(int32_t color);
// The colour of a text; 0 (black) for text that is no colour.
int32_t TextToColor(const std::string& colorText);
// 0 for a channel of 128 or more, else 255.
uint8_t ContrastByte(uint8_t channel);
// Black for light colours, white for dark ones, channel by channel.
int32_t ContrastColor(int32_t color);

} // namespace modMain
