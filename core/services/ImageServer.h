#pragma once

#include "platform/AutomationClient.h"
#include "platform/AutomationValue.h"
#include "platform/Outcome.h"
#include "platform/Registry.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The program's side of the image server "Lumexa.clsLumexa".
//
// On the wire every result is the server's text: image bytes, an
// ImageInfoText, the empty text, or an ErrorResult ("|_error_|" and a
// detail). The connections below carry that text as it is. ImageServer's
// typed methods read it once and answer with a platform::Outcome: the value,
// cancelled (the server's "cancelled" result, a call stopped through its stop
// flag), or failed with the server's detail as the reason. A server that
// cannot be created or refuses a call (unknown method, wrong arguments)
// fails the same way, with the reason.
//
// A call's image comes as a text of its own, or, asked for as ImageBytes,
// as the server handed it over: a large picture then stays in the server's
// buffer instead of being copied into fresh memory.
namespace core {

using ImageBytes = platform::AutomationBytes;

inline constexpr std::string_view kErrorResultMarker = "|_error_|";
inline constexpr std::string_view kCancelledDetail = "cancelled";

// The wire's ErrorResult, for the connections and the fakes that stand in
// for the server.
bool isErrorResult(std::string_view result);      // begins with the marker
std::string errorDetail(std::string_view result); // from the tenth character on; "" when no ErrorResult
std::string errorResult(std::string_view detail);
// The ErrorResult of a call stopped by its caller.
bool isCancelledResult(std::string_view result);

// One call by name. The real one creates a fresh server object per call and
// releases it afterwards; tests put a fake in its place.
class ImageServerConnection {
public:
    virtual ~ImageServerConnection() = default;
    // May throw RunTimeError for automation failures.
    virtual std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) = 0;
    // The same call, its result as the server handed it over; by default
    // call's text.
    virtual ImageBytes callForBytes(std::string_view method, std::span<const platform::AutomationValue> arguments);
    // The same server with its calls watching `stop` (set on any thread):
    // once it is set, a running call stops part-way and gives the cancelled
    // ErrorResult, and so does every call while it stays set. `stop` must
    // outlive the connection given back. None (the default) when the
    // connection's calls cannot stop part-way.
    virtual std::shared_ptr<ImageServerConnection> watching(const std::atomic<bool>& stop) const;
};

// Makes every object this process creates by the image server's identifier
// (through LumexaConnection, KeptLumexaConnection or any other caller, on
// any thread) an object of the library in `folder`, whatever the registry
// holds or allows, for as long as the registration given back lives: the
// program serves itself with the server beside it, and the registry is how
// other programs find the server. The library is loaded with the first
// object and kept with its class factory, so each further object costs the
// factory's call alone, not a look into the registry.
platform::ProcessServerRegistration UseImageServerInFolder(const std::filesystem::path& folder);

// A new server object for every call, made on the calling thread: the
// process's own server (UseImageServerInFolder), else the library that
// `registry` names.
class LumexaConnection : public ImageServerConnection {
public:
    // Each object watches `stop` when one is given (see watching).
    explicit LumexaConnection(platform::Registry registry = platform::Registry(),
                              const std::atomic<bool>* stop = nullptr);
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;
    ImageBytes callForBytes(std::string_view method, std::span<const platform::AutomationValue> arguments) override;
    std::shared_ptr<ImageServerConnection> watching(const std::atomic<bool>& stop) const override;

private:
    platform::AutomationObjectRef newObject() const;

    platform::Registry registry_;
    const std::atomic<bool>* stop_;
};

// One server object, created when the connection is made and called for as
// long as the connection lives: for long runs of calls (a painter, a
// document being read, an effect chain), instead of a new object per call.
// After a call stopped by `stop`, the object serves the next calls again
// once `stop` is cleared.
class KeptLumexaConnection : public ImageServerConnection {
public:
    // Raises RunTimeError 429 when the object cannot be created. The object
    // watches `stop` when one is given.
    explicit KeptLumexaConnection(platform::Registry registry = platform::Registry(),
                                  const std::atomic<bool>* stop = nullptr);
    ~KeptLumexaConnection() override;
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;
    ImageBytes callForBytes(std::string_view method, std::span<const platform::AutomationValue> arguments) override;
    // A kept object of its own, watching `stop`: this connection's object
    // keeps watching what it watched.
    std::shared_ptr<ImageServerConnection> watching(const std::atomic<bool>& stop) const override;

private:
    platform::Registry registry_;
    platform::AutomationObjectRef object_;
};

// Arguments of the calls with many numbers, by name, so that none can be
// swapped unnoticed (the server itself takes heights before widths). A field
// without a default must be given (the build warns otherwise); a default
// switches its step off. For example:
//   server.resize(image, {.width = 40, .height = 30, .mode = 1});
//
// `mode` is the resize mode: 0 scale, 1 smooth, 2 sample, each to exactly
// width x height; 10, 11, 12 the same resamplers fitting inside width x height
// with the aspect ratio kept; any other value leaves the size as it is.

// imh08: resize.
struct ResizeRequest {
    int32_t width;
    int32_t height;
    int32_t mode;
};

// imh16: resize to exactly width x height (modes 0 to 2; others keep the
// size), then apply the switched-on effects in this order.
struct ResizeEffectsRequest {
    int32_t width;
    int32_t height;
    int32_t mode;
    bool swirl = false;
    int32_t swirlDegrees = 0;
    bool implode = false;
    bool negate = false;
    bool edge = false; // a raised or sunken edge of edgeSize pixels
    int32_t edgeSize = 0;
    bool edgeRaised = false; // else sunken
};

// imh03: a thumbnail. The picture is fitted into maxWidth x maxHeight; with a
// caption space of 0 or more it stands centred in the upper maxWidth x
// maxHeight of a canvas that many rows taller; then the border, then the
// bevelled frame, each only when its size is above 0.
struct ThumbnailRequest {
    int32_t maxWidth;
    int32_t maxHeight;
    int32_t captionSpace; // -1: no canvas
    std::string_view canvasColor;
    int32_t borderSize;
    std::string_view borderColor;
    int32_t frameSize;
    std::string_view frameColor;
    std::string_view overlay = {}; // image laid over the fitted picture at 0,0; one byte or less: none
    int32_t reserved1 = 0;         // not read by the server
    int32_t reserved2 = 0;
};

// imh04: a watermark on a cover picture.
struct WatermarkRequest {
    std::string_view mark; // empty: no mark
    int32_t style;         // 0 to 5: "Liquid", "Layer", "Shading", "Ghost", "Inverse ghost", "Stamp"
    int32_t left;          // the mark's top-left corner on the cover
    int32_t top;
    int32_t transparency;          // of the mark, in percent
    std::string_view overlay = {}; // laid over the cover at 0,0; one byte or less: none
    std::string_view hidden = {};  // a picture hidden in the result; empty: none
};

// The server's methods with typed arguments, named by what they do (the
// server's own name of each, imh01 to imh19, stands beside it); each passes
// them on in the server's order. Each image's length is the length of its
// bytes, passed where the server expects it; images of 2 GiB or more fail
// before any call. Each answers with an Outcome (see above): the methods
// that give image bytes give them as a text, or as ImageBytes when asked
// (server.convert<core::ImageBytes>(...)); those that write a file give no
// value.
class ImageServer {
public:
    explicit ImageServer(std::shared_ptr<ImageServerConnection> connection = std::make_shared<LumexaConnection>());

    // This server with its calls watching `stop`, for a job's work: once the
    // job is cancelled, a call stops part-way and answers cancelled (see
    // ImageServerConnection::watching). Over a connection that cannot stop a
    // call, the same server. `stop` must outlive it.
    ImageServer watching(const std::atomic<bool>& stop) const;

    // File and format conversion
    // imh01: a file's picture as bytes in the format.
    template <typename Result = std::string>
    platform::Outcome<Result> readFile(std::string_view path, std::string_view format);
    // imh02: the bytes written to a file.
    platform::Outcome<> writeFile(std::string_view path, std::string_view data, int32_t quality);
    // imh07: the bytes in another format.
    template <typename Result = std::string>
    platform::Outcome<Result> convert(int32_t quality, std::string_view format, std::string_view data);
    // The same with the bytes handed over: the server lets them go once it
    // has decoded them, so that a photo's bytes do not stay in memory while
    // it is encoded (when `data` holds them alone).
    template <typename Result = std::string>
    platform::Outcome<Result> convert(int32_t quality, std::string_view format, ImageBytes data);
    // imh13: the same, with colour space, type, depth and compression.
    template <typename Result = std::string>
    platform::Outcome<Result> convertWithSettings(std::string_view data, std::string_view format, int32_t colorSpace,
                                                  int32_t imageType, int32_t depth, int32_t compression);
    // imh17: the bytes written to a file with a compression.
    platform::Outcome<> writeFileCompressed(std::string_view path, std::string_view data, int32_t quality,
                                            int32_t compression);
    // imh18: the bytes in another format with a compression.
    template <typename Result = std::string>
    platform::Outcome<Result> convertCompressed(int32_t quality, std::string_view format, std::string_view data,
                                                int32_t compression);
    // The same with the bytes handed over, as convert takes them.
    template <typename Result = std::string>
    platform::Outcome<Result> convertCompressed(int32_t quality, std::string_view format, ImageBytes data,
                                                int32_t compression);
    // Resizing, borders and thumbnails
    // imh03
    template <typename Result = std::string>
    platform::Outcome<Result> thumbnail(std::string_view data, const ThumbnailRequest& request);
    // imh08
    template <typename Result = std::string>
    platform::Outcome<Result> resize(std::string_view data, const ResizeRequest& request);
    // imh09: a border of the colour, width and height.
    template <typename Result = std::string>
    platform::Outcome<Result> addBorder(std::string_view color, int32_t width, int32_t height, std::string_view data);
    // Watermarks, hidden images and signatures
    // imh04
    template <typename Result = std::string>
    platform::Outcome<Result> watermark(std::string_view cover, const WatermarkRequest& request);
    // imh05: the picture hidden in the image file, written to resultPath.
    platform::Outcome<> recoverHiddenPicture(int32_t height, std::string_view resultPath, int32_t quality,
                                             std::string_view reserved, int32_t width, std::string_view imagePath);
    // imh06: the mark's picture hidden inside the image file's, written to
    // resultPath.
    platform::Outcome<> hidePicture(std::string_view markPath, std::string_view resultPath, int32_t quality,
                                    std::string_view imagePath);
    // imh11: the file's pixel signature.
    platform::Outcome<std::string> signature(std::string_view path);
    // Image information
    // imh10: of the bytes.
    platform::Outcome<std::string> imageInfo(std::string_view data);
    // imh12: of a file.
    platform::Outcome<std::string> fileInfo(int32_t detail, std::string_view path);
    // imh14: of a file, written as a report.
    platform::Outcome<> writeFileInfoReport(std::string_view path, std::string_view reportPath);
    // Effects
    // imh15: one effect with up to two amounts.
    template <typename Result = std::string>
    platform::Outcome<Result> effect(std::string_view data, std::string_view operation, int32_t amount1,
                                     int32_t amount2);
    // imh16
    template <typename Result = std::string>
    platform::Outcome<Result> resizeWithEffects(std::string_view data, const ResizeEffectsRequest& request);
    // imh19: one effect with its argument text and values.
    template <typename Result = std::string>
    platform::Outcome<Result> effectWithArguments(std::string_view data, std::string_view operation,
                                                  std::string_view argText, double value1, double value2,
                                                  double value3);

private:
    template <typename Result>
    platform::Outcome<Result> call(std::string_view method, std::initializer_list<platform::AutomationValue> arguments);
    platform::Outcome<> write(std::string_view method, std::initializer_list<platform::AutomationValue> arguments);

    std::shared_ptr<ImageServerConnection> connection_;
};

} // namespace core
