#include "imageserver/MethodFrame.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/LibraryReason.h"

#include <Magick++.h>
#include <cstdio>

namespace lumexa {

std::string errorResult(std::string_view detail) {
    std::string text(kErrorMarker);
    text.append(detail);
    return text;
}

MethodResult& MethodResult::operator=(std::string text) {
    text_ = std::move(text);
    image_.reset();
    return *this;
}

MethodResult& MethodResult::operator=(EncodedImage image) {
    image_ = std::move(image);
    text_.clear();
    return *this;
}

std::string& MethodResult::text() {
    image_.reset();
    return text_;
}

std::string_view MethodResult::bytes() const { return image_ ? image_->bytes() : std::string_view(text_); }

platform::AutomationResult MethodResult::handedOn() && {
    if (image_)
        return std::move(*image_).handedOn();
    return std::move(text_);
}

platform::AutomationResult runMethodBody(ExceptionRule rule, const std::function<void(MethodResult&)>& body) {
    MethodResult result;
    auto caught = [&](const char* message) {
        if (rule == ExceptionRule::ErrorResult)
            result = errorResult(message);
    };
    try {
        stopIfRequested();
        body(result);
    } catch (const Cancelled&) {
        result = errorResult(stopReason());
    } catch (const Refusal& refusal) {
        result = errorResult(refusal.detail);
    } catch (const Magick::Exception& exception) {
        caught(libraryReason(exception.what()).c_str());
    } catch (const std::exception& exception) {
        caught(exception.what());
    }
    // What the body made after its caller gave up is not handed on either,
    // nor what remains to hand over of a picture when the caller gives up
    // meanwhile.
    if (stopRequested())
        result = errorResult(stopReason());
    platform::AutomationResult handedOn = std::move(result).handedOn();
    // (A result made in time is handed over whole: that takes a moment.)
    handedOn.stopHandingOverWhen(&cancelRequested, errorResult(kCancelled));
    return handedOn;
}

} // namespace lumexa
