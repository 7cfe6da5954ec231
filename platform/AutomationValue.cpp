/*
 * Carries argument values across the library boundary in both directions: out as plain argument
 * records, and back in as the type a parameter asks for. On the way in, text meant for a number is
 * first parsed to a double, so that it and a double argument end in the same rounding and range
 * check. Text is only viewed, so the caller's bytes, or the storage string holding a number's
 * text, must outlive the value made from them.
 */
#include "platform/AutomationValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Automation's rule for a double that becomes a whole number.
AutomationStatus roundToInt32(double number, int32_t& out) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (!std::isfinite(number))
        return AUTOMATION_E_OVERFLOW;
    // Follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    double rounded = std::nearbyint(number);
    // Checked after rounding: 2147483647.4 becomes 2147483647 and fits, 2147483647.5 becomes
    // 2147483648 and does not.
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
        return AUTOMATION_E_OVERFLOW;
    out = static_cast<int32_t>(rounded);
    return AUTOMATION_OK;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number with optional sign, fraction and exponent; nothing else
// but surrounding blanks.
bool parseNumber(std::string_view text, double& out) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // from_chars stops at the first character that does not fit, so "12abc" ends early and is
    // refused; it also reads "inf" and "nan", which isfinite turns away.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::string doubleText(double number) {
    char buffer[32];
    // Fifteen significant digits drop the binary tail, so 0.1 + 0.2 gives 0.3; the longest
    // results, such as -1.23456789012345E-308, fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.15G", number);
    return buffer;
}

// The bytes of a text value, handed over or not; nothing for a number.
std::optional<std::string_view> automationText(const AutomationValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value))
        return *text;
    if (const auto* handedOver = std::get_if<AutomationHandedOverText>(&value))
        return handedOver->bytes;
    return std::nullopt;
}

} // namespace

const char* automationTypeName(AutomationType type) {
    switch (type) {
    case AutomationType::Text: return "text";
    case AutomationType::Int32: return "32-bit whole number";
    case AutomationType::Double: return "double";
    }
    return "?";
}

AutomationArgument toAutomationArgument(const AutomationValue& value) {
    // Zeroed, so keeper and release stay null for text that was not handed over.
    AutomationArgument argument{};
    if (const std::optional<std::string_view> text = automationText(value)) {
        argument.type = AUTOMATION_ARGUMENT_TEXT;
        argument.textBytes = text->data();
        argument.textLength = text->size();
        if (const auto* handedOver = std::get_if<AutomationHandedOverText>(&value)) {
            argument.textKeeper = handedOver->keeper;
            argument.textRelease = handedOver->release;
        }
    } else if (const auto* whole = std::get_if<int32_t>(&value)) {
        argument.type = AUTOMATION_ARGUMENT_INT32;
        argument.int32Value = *whole;
    } else {
        argument.type = AUTOMATION_ARGUMENT_DOUBLE;
        argument.doubleValue = std::get<double>(value);
    }
    return argument;
}

AutomationStatus coerceAutomationArgument(const AutomationArgument& argument, AutomationType type, std::string& storage,
                                          AutomationValue& value) {
    double number = 0;
    switch (argument.type) {
    case AUTOMATION_ARGUMENT_TEXT: {
        // Empty text may come with a null pointer; the view then points at a literal instead.
        std::string_view text(argument.textLength ? argument.textBytes : "", argument.textLength);
        if (argument.textLength && !argument.textBytes)
            return AUTOMATION_E_TYPE_MISMATCH;
        if (type == AutomationType::Text) {
            // A plain view even when the argument carries a keeper: letting go is not decided
            // here.
            value = text;
            return AUTOMATION_OK;
        }
        if (!parseNumber(text, number))
            return AUTOMATION_E_TYPE_MISMATCH;
        break;
    }
    case AUTOMATION_ARGUMENT_INT32:
        if (type == AutomationType::Int32) {
            value = argument.int32Value;
            return AUTOMATION_OK;
        }
        if (type == AutomationType::Text) {
            storage = std::to_string(argument.int32Value);
            value = std::string_view(storage);
            return AUTOMATION_OK;
        }
        // Every 32-bit whole number is exact as a double, so no check is needed.
        value = static_cast<double>(argument.int32Value);
        return AUTOMATION_OK;
    case AUTOMATION_ARGUMENT_DOUBLE:
        if (type == AutomationType::Text) {
            storage = doubleText(argument.doubleValue);
            value = std::string_view(storage);
            return AUTOMATION_OK;
        }
        number = argument.doubleValue;
        break;
    default: return AUTOMATION_E_TYPE_MISMATCH;
    }
    // Only parsed text and doubles get here: " 2.5 " stays 2.5 for a double parameter and becomes
    // 2 for a whole number.
    if (type == AutomationType::Double) {
        value = number;
        return AUTOMATION_OK;
    }
    int32_t whole = 0;
    AutomationStatus status = roundToInt32(number, whole);
    // On overflow the caller's value is left as it was.
    if (status == AUTOMATION_OK)
        value = whole;
    return status;
}

} // namespace platform
