#include "imageserver/MethodFrame.h"

#include <Magick++.h>
#include <cstdio>

namespace lumexa {

std::string errorResult(std::string_view detail) {
    std::string text(kErrorMarker);
    text.append(detail);
    return text;
}

std::string runMethodBody(ExceptionRule rule, const std::function<void(std::string&)>& body) {
    std::string result;
    auto caught = [&](const char* message) {
        if (rule == ExceptionRule::ErrorResult)
            result = errorResult(message);
    };
    try {
        body(result);
    } catch (const Refusal& refusal) {
        result = errorResult(refusal.detail);
    } catch (const Magick::Exception& exception) {
        caught(exception.what());
    } catch (const std::exception& exception) {
        caught(exception.what());
    }
    return result;
}

} // namespace lumexa
