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

LumexaConnection::LumexaConnection(platform::Registry registry) : registry_(std::move(registry)) {}

std::string LumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return platform::createObject(kProgId, registry_).call(method, arguments);
}

ImageServer::ImageServer(std::shared_ptr<ImageServerConnection> connection) : connection_(std::move(connection)) {}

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

std::string ImageServer::imh03(std::string_view data, std::string_view overlay, int32_t captionSpace,
                               std::string_view canvasColor, int32_t borderSize, std::string_view borderColor,
                               int32_t frameSize, std::string_view frameColor, int32_t reserved1, int32_t reserved2,
                               int32_t maxWidth, int32_t maxHeight) {
    if (auto refused = refuseLarge({data, overlay}))
        return *refused;
    return call("imh03", {data, lengthOf(data), overlay, lengthOf(overlay), captionSpace, canvasColor, borderSize,
                          borderColor, frameSize, frameColor, reserved1, reserved2, maxWidth, maxHeight});
}

std::string ImageServer::imh08(int32_t height, std::string_view data, int32_t mode, int32_t width) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh08", {height, lengthOf(data), data, mode, width});
}

std::string ImageServer::imh09(std::string_view color, int32_t width, int32_t height, std::string_view data) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh09", {color, lengthOf(data), width, height, data});
}

std::string ImageServer::imh04(std::string_view cover, std::string_view mark, std::string_view stegano,
                               std::string_view overlay, int32_t markType, int32_t markX, int32_t markY,
                               int32_t transparency) {
    if (auto refused = refuseLarge({cover, mark, stegano, overlay}))
        return *refused;
    return call("imh04", {cover, mark, stegano, overlay, lengthOf(cover), lengthOf(mark), lengthOf(stegano),
                          lengthOf(overlay), markType, markX, markY, transparency});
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

std::string ImageServer::imh16(int32_t height, std::string_view data, int32_t mode, int32_t width, int32_t swirl,
                               int32_t swirlDegrees, int32_t implode, int32_t negate, int32_t edge, int32_t edgeSize,
                               int32_t edgeRaised) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh16", {height, lengthOf(data), data, mode, width, swirl, swirlDegrees, implode, negate, edge,
                          edgeSize, edgeRaised});
}

std::string ImageServer::imh19(std::string_view data, std::string_view operation, std::string_view argText,
                               double value1, double value2, double value3) {
    if (auto refused = refuseLarge({data}))
        return *refused;
    return call("imh19", {lengthOf(data), data, operation, argText, value1, value2, value3});
}

} // namespace core
