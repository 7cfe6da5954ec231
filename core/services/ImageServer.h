#pragma once

#include "platform/AutomationValue.h"
#include "platform/Registry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The program's side of the image server "Lumexa.clsLumexa".
//
// Every result is the server's text: image bytes, an ImageInfoText, the
// empty text, or an ErrorResult ("|_error_|" and a detail). A server that
// cannot be created or refuses a call (unknown method, wrong arguments)
// gives an ErrorResult too, with the reason as its detail, so callers test
// one thing.
namespace core {

inline constexpr std::string_view kErrorResultMarker = "|_error_|";

bool isErrorResult(std::string_view result);      // begins with the marker
std::string errorDetail(std::string_view result); // from the tenth character on; "" when no ErrorResult
std::string errorResult(std::string_view detail);

// One call by name. The real one creates a fresh server object per call and
// releases it afterwards; tests put a fake in its place.
class ImageServerConnection {
public:
    virtual ~ImageServerConnection() = default;
    // May throw RunTimeError for automation failures.
    virtual std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) = 0;
};

class LumexaConnection : public ImageServerConnection {
public:
    explicit LumexaConnection(platform::Registry registry = platform::Registry());
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;

private:
    platform::Registry registry_;
};

// The server's methods with typed arguments in the server's order. Each
// image's length is the length of its bytes, passed where the server expects
// it; images of 2 GiB or more are refused before any call.
class ImageServer {
public:
    explicit ImageServer(std::shared_ptr<ImageServerConnection> connection = std::make_shared<LumexaConnection>());

    // File and format conversion
    std::string imh01(std::string_view path, std::string_view format);
    std::string imh02(std::string_view path, std::string_view data, int32_t quality);
    std::string imh07(int32_t quality, std::string_view format, std::string_view data);
    std::string imh13(std::string_view data, std::string_view format, int32_t colorSpace, int32_t imageType,
                      int32_t depth, int32_t compression);
    std::string imh17(std::string_view path, std::string_view data, int32_t quality, int32_t compression);
    std::string imh18(int32_t quality, std::string_view format, std::string_view data, int32_t compression);
    // Resizing, borders and thumbnails
    std::string imh03(std::string_view data, std::string_view overlay, int32_t captionSpace,
                      std::string_view canvasColor, int32_t borderSize, std::string_view borderColor, int32_t frameSize,
                      std::string_view frameColor, int32_t reserved1, int32_t reserved2, int32_t maxWidth,
                      int32_t maxHeight);
    std::string imh08(int32_t height, std::string_view data, int32_t mode, int32_t width);
    std::string imh09(std::string_view color, int32_t width, int32_t height, std::string_view data);
    // Watermarks, hidden images and signatures
    std::string imh04(std::string_view cover, std::string_view mark, std::string_view stegano, std::string_view overlay,
                      int32_t markType, int32_t markX, int32_t markY, int32_t transparency);
    std::string imh05(int32_t height, std::string_view resultPath, int32_t quality, std::string_view reserved,
                      int32_t width, std::string_view imagePath);
    std::string imh06(std::string_view markPath, std::string_view resultPath, int32_t quality,
                      std::string_view imagePath);
    std::string imh11(std::string_view path);
    // Image information
    std::string imh10(std::string_view data);
    std::string imh12(int32_t detail, std::string_view path);
    std::string imh14(std::string_view path, std::string_view reportPath);
    // Effects
    std::string imh15(std::string_view data, std::string_view operation, int32_t amount1, int32_t amount2);
    std::string imh16(int32_t height, std::string_view data, int32_t mode, int32_t width, int32_t swirl,
                      int32_t swirlDegrees, int32_t implode, int32_t negate, int32_t edge, int32_t edgeSize,
                      int32_t edgeRaised);
    std::string imh19(std::string_view data, std::string_view operation, std::string_view argText, double value1,
                      double value2, double value3);

private:
    std::string call(std::string_view method, std::initializer_list<platform::AutomationValue> arguments);

    std::shared_ptr<ImageServerConnection> connection_;
};

} // namespace core
