#pragma once

#include "platform/AutomationAbi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// The types a late-bound call carries: text (bytes with a length), 32-bit
// whole numbers and doubles.
enum class AutomationType { Text, Int32, Double };

// Text a caller hands over with its call (see AutomationArgument): the
// server may call release(keeper) once it has read the bytes for good, on
// the calling thread before the call returns. Only arguments carry it; the
// server's methods receive every text as a std::string_view.
struct AutomationHandedOverText {
    std::string_view bytes;
    void* keeper;
    AutomationBufferRelease release;
    bool operator==(const AutomationHandedOverText&) const = default;
};

// One argument or parameter value; text is viewed, not owned.
using AutomationValue = std::variant<std::string_view, int32_t, double, AutomationHandedOverText>;

template <typename T>
constexpr AutomationType automationTypeOf() {
    if constexpr (std::is_same_v<T, std::string_view>)
        return AutomationType::Text;
    else if constexpr (std::is_same_v<T, int32_t>)
        return AutomationType::Int32;
    else {
        static_assert(std::is_same_v<T, double>, "automation parameters are std::string_view, int32_t or double");
        return AutomationType::Double;
    }
}

const char* automationTypeName(AutomationType type);

// The plain form of a value for the library boundary; text stays where it is.
AutomationArgument toAutomationArgument(const AutomationValue& value);

// Converts an argument to a parameter's type the way automation does:
// - a double for a whole number is rounded to the nearest, halves to even,
//   and must fit in 32 bits (else AUTOMATION_E_OVERFLOW);
// - text for a number must hold a decimal number (blanks around it allowed),
//   converted as above (else AUTOMATION_E_TYPE_MISMATCH);
// - a number for text becomes its decimal text, kept in *storage.
// An argument of an unknown type is AUTOMATION_E_TYPE_MISMATCH.
AutomationStatus coerceAutomationArgument(const AutomationArgument& argument, AutomationType type, std::string& storage,
                                          AutomationValue& value);

} // namespace platform
