#include "core/services/ImageServer.h"

#include "platform/AutomationClient.h"
#include "platform/ImageServerIdentity.h"
#include "platform/RunTimeError.h"

#include <limits>
#include <optional>
#include <type_traits>

namespace core {

namespace {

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

ImageBytes ImageServerConnection::callForBytes(std::string_view method,
                                               std::span<const platform::AutomationValue> arguments) {
    return ImageBytes(call(method, arguments));
}

platform::ProcessServerRegistration UseImageServerInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path library = std::filesystem::absolute(folder / lumexa::kLibraryFile, error);
    if (error)
        library = folder / lumexa::kLibraryFile; // the loader says why it cannot take it
    return platform::ProcessServerRegistration(lumexa::kProgId, lumexa::kClassId, library.lexically_normal().string(),
                                               lumexa::kDescription);
}

LumexaConnection::LumexaConnection(platform::Registry registry, const std::atomic<bool>* stop)
    : registry_(std::move(registry)), stop_(stop) {}

platform::AutomationObjectRef LumexaConnection::newObject() const {
    platform::AutomationObjectRef object = platform::createObject(lumexa::kProgId, registry_);
    if (stop_)
        object.watchCancelFlag(stop_);
    return object;
}

std::string LumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return newObject().call(method, arguments);
}

ImageBytes LumexaConnection::callForBytes(std::string_view method,
                                          std::span<const platform::AutomationValue> arguments) {
    return newObject().callForBytes(method, arguments);
}

std::shared_ptr<ImageServerConnection> LumexaConnection::watching(const std::atomic<bool>& stop) const {
    return std::make_shared<LumexaConnection>(registry_, &stop);
}

KeptLumexaConnection::KeptLumexaConnection(platform::Registry registry, const std::atomic<bool>* stop)
    : registry_(std::move(registry)), object_(platform::createObject(lumexa::kProgId, registry_)) {
    if (stop)
        object_.watchCancelFlag(stop);
}

KeptLumexaConnection::~KeptLumexaConnection() = default;

std::string KeptLumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return object_.call(method, arguments);
}

ImageBytes KeptLumexaConnection::callForBytes(std::string_view method,
                                              std::span<const platform::AutomationValue> arguments) {
    return object_.callForBytes(method, arguments);
}

std::shared_ptr<ImageServerConnection> KeptLumexaConnection::watching(const std::atomic<bool>& stop) const {
    return std::make_shared<KeptLumexaConnection>(registry_, &stop);
}

ImageServer::ImageServer(std::shared_ptr<ImageServerConnection> connection) : connection_(std::move(connection)) {}

ImageServer ImageServer::watching(const std::atomic<bool>& stop) const {
    std::shared_ptr<ImageServerConnection> watched = connection_->watching(stop);
    return watched ? ImageServer(std::move(watched)) : *this;
}

template <typename Result>
Result ImageServer::call(std::string_view method, std::initializer_list<platform::AutomationValue> arguments) {
    const std::span<const platform::AutomationValue> passed(arguments.begin(), arguments.size());
    try {
        if constexpr (std::is_same_v<Result, ImageBytes>)
            return connection_->callForBytes(method, passed);
        else
            return connection_->call(method, passed);
    } catch (const RunTimeError& error) {
        return Result(errorResult(error.description()));
    }
}

template <typename Result>
Result ImageServer::readFile(std::string_view path, std::string_view format) {
    return call<Result>("imh01", {path, format});
}

std::string ImageServer::writeFile(std::string_view path, std::string_view data, int32_t quality) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call<std::string>("imh02", {lengthOf(data), path, data, quality});
}

template <typename Result>
Result ImageServer::convert(int32_t quality, std::string_view format, std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh07", {quality, lengthOf(data), format, data});
}

template <typename Result>
Result ImageServer::convertWithSettings(std::string_view data, std::string_view format, int32_t colorSpace,
                                        int32_t imageType, int32_t depth, int32_t compression) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh13", {data, format, colorSpace, imageType, lengthOf(data), depth, compression});
}

std::string ImageServer::writeFileCompressed(std::string_view path, std::string_view data, int32_t quality,
                                             int32_t compression) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call<std::string>("imh17", {lengthOf(data), path, data, quality, compression});
}

template <typename Result>
Result ImageServer::convertCompressed(int32_t quality, std::string_view format, std::string_view data,
                                      int32_t compression) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh18", {quality, lengthOf(data), format, data, compression});
}

template <typename Result>
Result ImageServer::thumbnail(std::string_view data, const ThumbnailRequest& t) {
    if (auto refused = refuseLarge({data, t.overlay}))
        return Result(*refused);
    return call<Result>("imh03", {data, lengthOf(data), t.overlay, lengthOf(t.overlay), t.captionSpace, t.canvasColor,
                                  t.borderSize, t.borderColor, t.frameSize, t.frameColor, t.reserved1, t.reserved2,
                                  t.maxWidth, t.maxHeight});
}

template <typename Result>
Result ImageServer::resize(std::string_view data, const ResizeRequest& request) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh08", {request.height, lengthOf(data), data, request.mode, request.width});
}

template <typename Result>
Result ImageServer::addBorder(std::string_view color, int32_t width, int32_t height, std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh09", {color, lengthOf(data), width, height, data});
}

template <typename Result>
Result ImageServer::watermark(std::string_view cover, const WatermarkRequest& w) {
    if (auto refused = refuseLarge({cover, w.mark, w.hidden, w.overlay}))
        return Result(*refused);
    return call<Result>("imh04", {cover, w.mark, w.hidden, w.overlay, lengthOf(cover), lengthOf(w.mark),
                                  lengthOf(w.hidden), lengthOf(w.overlay), w.style, w.left, w.top, w.transparency});
}

std::string ImageServer::recoverHiddenPicture(int32_t height, std::string_view resultPath, int32_t quality,
                                              std::string_view reserved, int32_t width, std::string_view imagePath) {
    return call<std::string>("imh05", {height, resultPath, quality, reserved, width, imagePath});
}

std::string ImageServer::hidePicture(std::string_view markPath, std::string_view resultPath, int32_t quality,
                                     std::string_view imagePath) {
    return call<std::string>("imh06", {markPath, resultPath, quality, imagePath});
}

std::string ImageServer::signature(std::string_view path) { return call<std::string>("imh11", {path}); }

std::string ImageServer::imageInfo(std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call<std::string>("imh10", {lengthOf(data), data});
}

std::string ImageServer::fileInfo(int32_t detail, std::string_view path) {
    return call<std::string>("imh12", {detail, path});
}

std::string ImageServer::writeFileInfoReport(std::string_view path, std::string_view reportPath) {
    return call<std::string>("imh14", {path, reportPath});
}

template <typename Result>
Result ImageServer::effect(std::string_view data, std::string_view operation, int32_t amount1, int32_t amount2) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh15", {lengthOf(data), data, operation, amount1, amount2});
}

template <typename Result>
Result ImageServer::resizeWithEffects(std::string_view data, const ResizeEffectsRequest& e) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    // The server switches a step on by the value 1 alone.
    return call<Result>("imh16", {e.height, lengthOf(data), data, e.mode, e.width, flag(e.swirl), e.swirlDegrees,
                                  flag(e.implode), flag(e.negate), flag(e.edge), e.edgeSize, flag(e.edgeRaised)});
}

template <typename Result>
Result ImageServer::effectWithArguments(std::string_view data, std::string_view operation, std::string_view argText,
                                        double value1, double value2, double value3) {
    if (auto refused = refuseLarge({data}))
        return Result(*refused);
    return call<Result>("imh19", {lengthOf(data), data, operation, argText, value1, value2, value3});
}

// Both forms of every image result.
template std::string ImageServer::readFile(std::string_view, std::string_view);
template ImageBytes ImageServer::readFile(std::string_view, std::string_view);
template std::string ImageServer::convert(int32_t, std::string_view, std::string_view);
template ImageBytes ImageServer::convert(int32_t, std::string_view, std::string_view);
template std::string ImageServer::convertWithSettings(std::string_view, std::string_view, int32_t, int32_t, int32_t,
                                                      int32_t);
template ImageBytes ImageServer::convertWithSettings(std::string_view, std::string_view, int32_t, int32_t, int32_t,
                                                     int32_t);
template std::string ImageServer::convertCompressed(int32_t, std::string_view, std::string_view, int32_t);
template ImageBytes ImageServer::convertCompressed(int32_t, std::string_view, std::string_view, int32_t);
template std::string ImageServer::thumbnail(std::string_view, const ThumbnailRequest&);
template ImageBytes ImageServer::thumbnail(std::string_view, const ThumbnailRequest&);
template std::string ImageServer::resize(std::string_view, const ResizeRequest&);
template ImageBytes ImageServer::resize(std::string_view, const ResizeRequest&);
template std::string ImageServer::addBorder(std::string_view, int32_t, int32_t, std::string_view);
template ImageBytes ImageServer::addBorder(std::string_view, int32_t, int32_t, std::string_view);
template std::string ImageServer::watermark(std::string_view, const WatermarkRequest&);
template ImageBytes ImageServer::watermark(std::string_view, const WatermarkRequest&);
template std::string ImageServer::effect(std::string_view, std::string_view, int32_t, int32_t);
template ImageBytes ImageServer::effect(std::string_view, std::string_view, int32_t, int32_t);
template std::string ImageServer::resizeWithEffects(std::string_view, const ResizeEffectsRequest&);
template ImageBytes ImageServer::resizeWithEffects(std::string_view, const ResizeEffectsRequest&);
template std::string ImageServer::effectWithArguments(std::string_view, std::string_view, std::string_view, double,
                                                      double, double);
template ImageBytes ImageServer::effectWithArguments(std::string_view, std::string_view, std::string_view, double,
                                                     double, double);

} // namespace core
