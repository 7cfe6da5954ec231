#include "core/services/ImageServer.h"

#include "platform/AutomationClient.h"
#include "platform/RunTimeError.h"

#include <limits>
#include <optional>

namespace core {

namespace {

inline constexpr const char* kProgId = "Lumexa.clsLumexa";

constexpr size_t kMaxImageBytes = static_cast<size_t>(std::numeric_limits<int32_t>::max());

int32_t lengthOf(std::string_view data) { return static_cast<int32_t>(data.size()); }

int32_t flag(bool on) { return on ? 1 : 0; }

// The ErrorResult for images whose length a 32-bit number cannot carry.
std::optional<std::string> refuseLarge(std::initializer_list<std::string_view> images) {
    for (std::string_view image : images)
        if (image.size() > kMaxImageBytes)
            return errorResult("Image data of 2 GiB or more cannot be passed to the image server");
    return std::nullopt;
}

} // namespace

bool isErrorResult(std::string_view result) {
    return result.substr(0, kErrorResultMarker.size()) == kErrorResultMarker;
}

std::string errorDetail(std::string_view result) {
    return isErrorResult(result) ? std::string(result.substr(kErrorResultMarker.size())) : std::string();
}

std::string errorResult(std::string_view detail) { return std::string(kErrorResultMarker) + std::string(detail); }

bool isCancelledResult(std::string_view result) {
    return isErrorResult(result) && result.substr(kErrorResultMarker.size()) == kCancelledDetail;
}

std::shared_ptr<ImageServerConnection> ImageServerConnection::watching(const std::atomic<bool>&) const {
    return nullptr;
}

LumexaConnection::LumexaConnection(platform::Registry registry, const std::atomic<bool>* stop)
    : registry_(std::move(registry)), stop_(stop) {}

std::string LumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    const platform::AutomationObjectRef object = platform::createObject(kProgId, registry_);
    if (stop_)
        object.watchCancelFlag(stop_);
    return object.call(method, arguments);
}

std::shared_ptr<ImageServerConnection> LumexaConnection::watching(const std::atomic<bool>& stop) const {
    return std::make_shared<LumexaConnection>(registry_, &stop);
}

KeptLumexaConnection::KeptLumexaConnection(platform::Registry registry, const std::atomic<bool>* stop)
    : registry_(std::move(registry)),
      object_(std::make_unique<platform::AutomationObjectRef>(platform::createObject(kProgId, registry_))) {
    if (stop)
        object_->watchCancelFlag(stop);
}

KeptLumexaConnection::~KeptLumexaConnection() = default;

std::string KeptLumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return object_->call(method, arguments);
}

std::shared_ptr<ImageServerConnection> KeptLumexaConnection::watching(const std::atomic<bool>& stop) const {
    return std::make_shared<KeptLumexaConnection>(registry_, &stop);
}

ImageServer::ImageServer(std::shared_ptr<ImageServerConnection> connection) : connection_(std::move(connection)) {}

ImageServer ImageServer::watching(const std::atomic<bool>& stop) const {
    std::shared_ptr<ImageServerConnection> watched = connection_->watching(stop);
    return watched ? ImageServer(std::move(watched)) : *this;
}

std::string ImageServer::call(std::string_view method, std::initializer_list<platform::AutomationValue> arguments) {
    try {
        return connection_->call(method,
                                 std::span<const platform::AutomationValue>(arguments.begin(), arguments.size()));
    } catch (const RunTimeError& error) {
        return errorResult(error.description());
    }
}

std::string ImageServer::imh01(std::string_view path, std::string_view format) { return call("imh01", {path, format}); }

std::string ImageServer::imh02(std::string_view path, std::string_view data, int32_t quality) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh02", {lengthOf(data), path, data, quality});
}

std::string ImageServer::imh07(int32_t quality, std::string_view format, std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh07", {quality, lengthOf(data), format, data});
}

std::string ImageServer::imh13(std::string_view data, std::string_view format, int32_t colorSpace, int32_t imageType,
                               int32_t depth, int32_t compression) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh13", {data, format, colorSpace, imageType, lengthOf(data), depth, compression});
}

std::string ImageServer::imh17(std::string_view path, std::string_view data, int32_t quality, int32_t compression) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh17", {lengthOf(data), path, data, quality, compression});
}

std::string ImageServer::imh18(int32_t quality, std::string_view format, std::string_view data, int32_t compression) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh18", {quality, lengthOf(data), format, data, compression});
}

std::string ImageServer::imh03(std::string_view data, const ThumbnailRequest& t) {
    if (auto refused = refuseLarge({data, t.overlay}))
        return *refused;
    return call("imh03",
                {data, lengthOf(data), t.overlay, lengthOf(t.overlay), t.captionSpace, t.canvasColor, t.borderSize,
                 t.borderColor, t.frameSize, t.frameColor, t.reserved1, t.reserved2, t.maxWidth, t.maxHeight});
}

std::string ImageServer::imh08(std::string_view data, const ResizeRequest& resize) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh08", {resize.height, lengthOf(data), data, resize.mode, resize.width});
}

std::string ImageServer::imh09(std::string_view color, int32_t width, int32_t height, std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh09", {color, lengthOf(data), width, height, data});
}

std::string ImageServer::imh04(std::string_view cover, const WatermarkRequest& w) {
    if (auto refused = refuseLarge({cover, w.mark, w.hidden, w.overlay}))
        return *refused;
    return call("imh04", {cover, w.mark, w.hidden, w.overlay, lengthOf(cover), lengthOf(w.mark), lengthOf(w.hidden),
                          lengthOf(w.overlay), w.style, w.left, w.top, w.transparency});
}

std::string ImageServer::imh05(int32_t height, std::string_view resultPath, int32_t quality, std::string_view reserved,
                               int32_t width, std::string_view imagePath) {
    return call("imh05", {height, resultPath, quality, reserved, width, imagePath});
}

std::string ImageServer::imh06(std::string_view markPath, std::string_view resultPath, int32_t quality,
                               std::string_view imagePath) {
    return call("imh06", {markPath, resultPath, quality, imagePath});
}

std::string ImageServer::imh11(std::string_view path) { return call("imh11", {path}); }

std::string ImageServer::imh10(std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh10", {lengthOf(data), data});
}

std::string ImageServer::imh12(int32_t detail, std::string_view path) { return call("imh12", {detail, path}); }

std::string ImageServer::imh14(std::string_view path, std::string_view reportPath) {
    return call("imh14", {path, reportPath});
}

std::string ImageServer::imh15(std::string_view data, std::string_view operation, int32_t amount1, int32_t amount2) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh15", {lengthOf(data), data, operation, amount1, amount2});
}

std::string ImageServer::imh16(std::string_view data, const ResizeEffectsRequest& e) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    // The server switches a step on by the value 1 alone.
    return call("imh16", {e.height, lengthOf(data), data, e.mode, e.width, flag(e.swirl), e.swirlDegrees,
                          flag(e.implode), flag(e.negate), flag(e.edge), e.edgeSize, flag(e.edgeRaised)});
}

std::string ImageServer::imh19(std::string_view data, std::string_view operation, std::string_view argText,
                               double value1, double value2, double value3) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh19", {lengthOf(data), data, operation, argText, value1, value2, value3});
}

} // namespace core
