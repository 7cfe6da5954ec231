/*
 * Turns a control error code into a description and throws it as a RunTimeError. RaiseControlError
 * gets the number from ControlErrorNumber and the words from ControlErrorDescription, so both come
 * from the same code.
 */
#include "core/model/ControlError.h"

#include "platform/RunTimeError.h"

namespace modMain {

std::string ControlErrorDescription(int32_t code, const std::string& text) {
    switch (code) {
    // The caller's text is the whole message here; codes 11 to 15 ignore it.
    case 10: return text;
    case 11: return "Control is not suitable for this operation.";
    case 12: return "Controls are not properly bound.";
    case 13: return "Property/Method cannot be accessed at design time.";
    case 14: return "Reserved control name prefix used.";
    case 15: return "You cannot use the RemoveControl method on controls added at Design time.";
    case 100: return "Image processing error (" + text + ")";
    case 110: return "Image format is read-only (" + text + ")";
    case 200: return "Error fetching image by HTTP/FTP (" + text + ")";
    // Names the code but drops the text: code 99 gives "Unknown error (99)".
    default: return "Unknown error (" + std::to_string(code) + ")";
    }
}

void RaiseControlError(int32_t code, const std::string& text) {
    // The sum wraps like the platform's 32-bit error numbers.
    const auto number = ControlErrorNumber(code);
    throw RunTimeError(number, ControlErrorDescription(code, text));
}

} // namespace modMain
