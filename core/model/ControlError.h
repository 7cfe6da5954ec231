#pragma once

#include <cstdint>
#include <string>

namespace modMain {

// The platform's object-error base; a control error is raised as this plus
// its code (code 100 gives 0x80040064).
inline constexpr int32_t ObjectErrorBase = static_cast<int32_t>(0x80040000u);
// The error number a control error of the code is raised with.
// (Wraps round as the platform's numbers do, for any code.)
inline constexpr int32_t ControlErrorNumber(int32_t code) {
    return static_cast<int32_t>(static_cast<uint32_t>(ObjectErrorBase) + static_cast<uint32_t>(code));
}

// The description of a ControlError code; Text fills in codes 10, 100, 110
// and 200.
std::string ControlErrorDescription(int32_t code, const std::string& text);

// Raises RunTimeError(ObjectErrorBase + code, description); never returns.
[[noreturn]] void RaiseControlError(int32_t code, const std::string& text = "");

} // namespace modMain
