#pragma once

#include "imageserver/ImageData.h"
#include "platform/AutomationServer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What every method of clsLumexa shares: how its body's failures become its
// result. A body appends to or sets `result`; the frame returns it.
namespace lumexa {

// What a body gives back: a text it builds, or image bytes, which reach the
// caller as their encoder left them, without a copy on the way.
class MethodResult {
public:
    MethodResult& operator=(std::string text);
    MethodResult& operator=(EncodedImage image);
    void clear() { *this = std::string(); }
    // The text, to build on (image bytes set before are dropped).
    std::string& text();
    std::string_view bytes() const;
    platform::AutomationResult handedOn() &&;

private:
    std::string text_;
    std::optional<EncodedImage> image_;
};

// Callers recognise a failure by these first nine characters.
inline constexpr std::string_view kErrorMarker = "|_error_|";
inline constexpr std::string_view kBadImage = "Bad image or unsupported image format";

std::string errorResult(std::string_view detail);

// A failure the server decides itself (a bad picture, a refused argument).
// It always gives the ErrorResult with its detail, whatever the method's
// exception rule.
struct Refusal {
    std::string detail;
};

enum class ExceptionRule {
    ErrorResult, // an ImageMagick or standard exception becomes the ErrorResult
    KeepText,    // the exception is dropped; the text built so far is the result
};

// Runs the body under its exception rule. A call that is to stop (its
// caller set its cancel flag, or it ran past its deadline: CancelMonitor.h)
// before, during or at the end of the body answers the ErrorResult with why
// instead, whatever the body left; so does one whose caller sets its flag
// while its result is handed over.
platform::AutomationResult runMethodBody(ExceptionRule rule, const std::function<void(MethodResult&)>& body);

// A row of the method table. The parameter types come from the body's
// signature: void body(MethodResult& result, <std::string_view|int32_t|double>...).
template <typename... Params>
platform::AutomationMember method(int32_t dispId, std::string name, ExceptionRule rule,
                                  void (*body)(MethodResult&, Params...)) {
    return platform::makeAutomationMember<Params...>(dispId, std::move(name), [rule, body](Params... arguments) {
        return runMethodBody(rule, [&](MethodResult& result) { body(result, arguments...); });
    });
}

// The dispatch table of clsLumexa, in dispatch identifier order.
const platform::AutomationDispatcher& methodTable();

} // namespace lumexa
