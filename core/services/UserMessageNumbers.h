#pragma once

#include <cstdint>

// The numbers of the user messages that models and several pages show
// (their texts are the message dialog's: modMain::UserErrorMessage).
namespace modMain {

inline constexpr int16_t UnableToUsePicture = 10;
inline constexpr int16_t UnableToOpenPattern = 30;

} // namespace modMain
