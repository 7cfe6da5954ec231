/*
 * Calls the image server's methods by name and turns their answers into outcomes. An ImageServer
 * method checks image sizes, lines the arguments up in the order the server's method takes them,
 * and passes them to its connection; the text that comes back is read as done, failed or
 * cancelled. Connections differ in how long a server object lives: one kind makes a new object for
 * each call, the other keeps one. A stop flag is attached by asking for a watching connection,
 * which leaves the one asked unchanged.
 */
#include "core/services/ImageServer.h"

#include "platform/AutomationClient.h"
#include "platform/ImageServerIdentity.h"
#include "platform/RunTimeError.h"

#include <limits>
#include <optional>
#include <type_traits>

namespace core {

namespace {

// The largest length an int32_t holds, 2147483647. An image of just that size passes; one byte
// more is refused.
constexpr size_t kMaxImageBytes = static_cast<size_t>(std::numeric_limits<int32_t>::max());

// The cast is exact only for sizes up to kMaxImageBytes, so tooLarge has to run on the same data
// first.
int32_t lengthOf(std::string_view data) { return static_cast<int32_t>(data.size()); }

// Switches travel as the numbers 1 and 0, not as booleans.
int32_t flag(bool on) { return on ? 1 : 0; }

// Why images whose length a 32-bit number cannot carry fail; nothing for
// images that can be passed.
std::optional<std::string> tooLarge(std::initializer_list<std::string_view> images) {
    // A call is refused as a whole as soon as one of its images is too long. An empty image
    // passes, with length 0.
    for (std::string_view image : images)
        if (image.size() > kMaxImageBytes)
            return "Image data of 2 GiB or more cannot be passed to the image server";
    return std::nullopt;
}

// An argument that hands `data` over: the server's release empties it,
// which frees the bytes when it held them alone.
platform::AutomationValue handedOver(ImageBytes& data) {
    // The argument holds a view of the bytes and the address of `data`, so `data` must outlive the
    // call. The convert functions see to this by owning it as their own parameter.
    return platform::AutomationHandedOverText{data.bytes(), &data,
                                              [](void* kept) { *static_cast<ImageBytes*>(kept) = ImageBytes(); }};
}

// These two overloads let outcomeOf read either form of result as text without copying it.
std::string_view textOf(const std::string& result) { return result; }
std::string_view textOf(const ImageBytes& result) { return result.bytes(); }

// How a call ended, read from the server's text: the one place the program
// reads the wire's ErrorResult.
template <typename Result>
platform::Outcome<Result> outcomeOf(Result result) {
    // A view into `result`, so `result` may be moved away only after the last use of the text.
    const std::string_view text = textOf(result);
    // Must come before the error check: a cancelled answer carries the error marker too and would
    // otherwise be reported as a failure.
    if (isCancelledResult(text))
        return platform::Outcome<Result>::Cancelled();
    if (isErrorResult(text))
        return platform::Outcome<Result>::Failed(errorDetail(text));
    // Any other text counts as success, the empty one included.
    return platform::Outcome<Result>::Done(std::move(result));
}

} // namespace

// substr stops at the end of the text, so an answer shorter than the marker simply compares
// unequal.
bool isErrorResult(std::string_view result) {
    return result.substr(0, kErrorResultMarker.size()) == kErrorResultMarker;
}

// Gives the empty text both for an answer that is no error and for a bare marker, so ask
// isErrorResult where the difference matters.
std::string errorDetail(std::string_view result) {
    return isErrorResult(result) ? std::string(result.substr(kErrorResultMarker.size())) : std::string();
}

// The inverse of errorDetail: what is wrapped here comes back unchanged from there.
std::string errorResult(std::string_view detail) { return std::string(kErrorResultMarker) + std::string(detail); }

// The detail must match in full; an error that merely begins with the same words stays a failure.
// The marker check goes first, since substr throws when it starts beyond the end of the text.
bool isCancelledResult(std::string_view result) {
    return isErrorResult(result) && result.substr(kErrorResultMarker.size()) == kCancelledDetail;
}

// The default for a connection that cannot watch a flag. The null tells ImageServer::watching to
// carry on with the connection it has.
std::shared_ptr<ImageServerConnection> ImageServerConnection::watching(const std::atomic<bool>&) const {
    return nullptr;
}

// The default wraps the text that call gives. A connection that can receive bytes directly
// overrides this.
ImageBytes ImageServerConnection::callForBytes(std::string_view method,
                                               std::span<const platform::AutomationValue> arguments) {
    return ImageBytes(call(method, arguments));
}

// The folder is made absolute here and now, so a later change of the working directory does not
// alter which library is meant.
platform::ProcessServerRegistration UseImageServerInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // The form with an error code does not throw for a path that cannot be resolved; it sets the
    // code instead.
    std::filesystem::path library = std::filesystem::absolute(folder / lumexa::kLibraryFile, error);
    if (error)
        library = folder / lumexa::kLibraryFile; // the loader says why it cannot take it
    // lexically_normal tidies the path as text only, so "a/../b" becomes "b" without a look at the
    // disk.
    return platform::ProcessServerRegistration(lumexa::kProgId, lumexa::kClassId, library.lexically_normal().string(),
                                               lumexa::kDescription);
}

// A null stop means that no flag is watched. Only the pointer is kept, so the flag must outlive
// the connection's calls.
LumexaConnection::LumexaConnection(platform::Registry registry, const std::atomic<bool>* stop)
    : registry_(std::move(registry)), stop_(stop) {}

// Each call gets an object of its own, so nothing set on one server object carries over into the
// next call.
platform::AutomationObjectRef LumexaConnection::newObject() const {
    platform::AutomationObjectRef object = platform::createObject(lumexa::kProgId, registry_);
    // Attached before the object is handed out, so the flag is already watched when the method
    // starts.
    if (stop_)
        object.watchCancelFlag(stop_);
    return object;
}

// The object is a temporary that lasts until the result has been returned. Since it is created
// inside the call, a RunTimeError from creating it is caught by ImageServer::call as well.
std::string LumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return newObject().call(method, arguments);
}

ImageBytes LumexaConnection::callForBytes(std::string_view method,
                                          std::span<const platform::AutomationValue> arguments) {
    return newObject().callForBytes(method, arguments);
}

// A new connection with the same registry; this one goes on without the flag.
std::shared_ptr<ImageServerConnection> LumexaConnection::watching(const std::atomic<bool>& stop) const {
    return std::make_shared<LumexaConnection>(registry_, &stop);
}

// Creates the server object at once, so an error in creating it reaches whoever builds the
// connection and not the first call. registry_ has to be declared before object_, because object_
// is made from it after the parameter was moved away.
KeptLumexaConnection::KeptLumexaConnection(platform::Registry registry, const std::atomic<bool>* stop)
    : registry_(std::move(registry)), object_(platform::createObject(lumexa::kProgId, registry_)) {
    if (stop)
        object_.watchCancelFlag(stop);
}

KeptLumexaConnection::~KeptLumexaConnection() = default;

// All calls go to the one object, so what the server keeps in it lasts from call to call.
std::string KeptLumexaConnection::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return object_.call(method, arguments);
}

ImageBytes KeptLumexaConnection::callForBytes(std::string_view method,
                                              std::span<const platform::AutomationValue> arguments) {
    return object_.callForBytes(method, arguments);
}

// Makes a second server object for the watched calls; the kept one never sees the flag.
std::shared_ptr<ImageServerConnection> KeptLumexaConnection::watching(const std::atomic<bool>& stop) const {
    return std::make_shared<KeptLumexaConnection>(registry_, &stop);
}

ImageServer::ImageServer(std::shared_ptr<ImageServerConnection> connection) : connection_(std::move(connection)) {}

// Returns a server to use for the work that can be stopped, while this one stays as it was.
// Without a watching connection the result is a copy that shares this connection, so its calls run
// to their end whatever the flag says.
ImageServer ImageServer::watching(const std::atomic<bool>& stop) const {
    std::shared_ptr<ImageServerConnection> watched = connection_->watching(stop);
    return watched ? ImageServer(std::move(watched)) : *this;
}

// Every call to the server passes through here. The wanted result type picks the connection's
// route, and both ways of failing, an error text and a raised RunTimeError, become a Failed
// outcome. Other exceptions pass through to the caller.
template <typename Result>
platform::Outcome<Result> ImageServer::call(std::string_view method,
                                            std::initializer_list<platform::AutomationValue> arguments) {
    // Only a view: the values belong to the calling expression and live until this function has
    // returned.
    const std::span<const platform::AutomationValue> passed(arguments.begin(), arguments.size());
    try {
        if constexpr (std::is_same_v<Result, ImageBytes>)
            return outcomeOf(connection_->callForBytes(method, passed));
        else
            return outcomeOf(connection_->call(method, passed));
    } catch (const RunTimeError& error) {
        // An exception has no marker to strip, so its description is the reason as it stands.
        return platform::Outcome<Result>::Failed(error.description());
    }
}

// A method that writes a file answers the empty text once it is written.
platform::Outcome<> ImageServer::write(std::string_view method,
                                       std::initializer_list<platform::AutomationValue> arguments) {
    // The answer is asked for as text, as there are no image bytes to receive.
    platform::Outcome<std::string> written = call<std::string>(method, arguments);
    // The text itself is dropped, whatever it says; a failure or a cancellation is carried over
    // into the outcome without a value.
    return written ? platform::Outcome<>::Done() : platform::Outcome<>::EndedAs(written);
}

// Only the path goes to the server, so there is no image here whose length would need the check.
template <typename Result>
platform::Outcome<Result> ImageServer::readFile(std::string_view path, std::string_view format) {
    return call<Result>("imh01", {path, format});
}

// The server's methods take their values by position, and the order differs between them: here the
// length comes first, in imh07 the quality does. Keep each list as it is when changing a call.
platform::Outcome<> ImageServer::writeFile(std::string_view path, std::string_view data, int32_t quality) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<>::Failed(*refused);
    return write("imh02", {lengthOf(data), path, data, quality});
}

// The bytes stay the caller's and must remain valid until the call returns. The overload below
// takes ownership so that they can be freed earlier.
template <typename Result>
platform::Outcome<Result> ImageServer::convert(int32_t quality, std::string_view format, std::string_view data) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh07", {quality, lengthOf(data), format, data});
}

// Takes the image by value: a caller that moves it in leaves this parameter as the holder, and the
// server's release can then free the bytes while the call still runs.
template <typename Result>
platform::Outcome<Result> ImageServer::convert(int32_t quality, std::string_view format, ImageBytes data) {
    if (auto refused = tooLarge({data.bytes()}))
        return platform::Outcome<Result>::Failed(*refused);
    // The length is taken before the call starts, while `data` still holds its bytes.
    return call<Result>("imh07", {quality, lengthOf(data.bytes()), format, handedOver(data)});
}

// Both the image and the format come before the numbers here, and the length stands among them,
// after the image type.
template <typename Result>
platform::Outcome<Result> ImageServer::convertWithSettings(std::string_view data, std::string_view format,
                                                           int32_t colorSpace, int32_t imageType, int32_t depth,
                                                           int32_t compression) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh13", {data, format, colorSpace, imageType, lengthOf(data), depth, compression});
}

// Does what writeFile does, with a compression value added at the end and a method of its own on
// the server.
platform::Outcome<> ImageServer::writeFileCompressed(std::string_view path, std::string_view data, int32_t quality,
                                                     int32_t compression) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<>::Failed(*refused);
    return write("imh17", {lengthOf(data), path, data, quality, compression});
}

template <typename Result>
platform::Outcome<Result> ImageServer::convertCompressed(int32_t quality, std::string_view format,
                                                         std::string_view data, int32_t compression) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh18", {quality, lengthOf(data), format, data, compression});
}

// As with convert, the parameter owns the image, so it lasts until the server has released it or
// the call is over.
template <typename Result>
platform::Outcome<Result> ImageServer::convertCompressed(int32_t quality, std::string_view format, ImageBytes data,
                                                         int32_t compression) {
    if (auto refused = tooLarge({data.bytes()}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh18", {quality, lengthOf(data.bytes()), format, handedOver(data), compression});
}

template <typename Result>
platform::Outcome<Result> ImageServer::thumbnail(std::string_view data, const ThumbnailRequest& t) {
    // The overlay goes over with a length of its own, so it falls under the same limit as the
    // picture. Without an overlay that length is 0.
    if (auto refused = tooLarge({data, t.overlay}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh03", {data, lengthOf(data), t.overlay, lengthOf(t.overlay), t.captionSpace, t.canvasColor,
                                  t.borderSize, t.borderColor, t.frameSize, t.frameColor, t.reserved1, t.reserved2,
                                  t.maxWidth, t.maxHeight});
}

template <typename Result>
platform::Outcome<Result> ImageServer::resize(std::string_view data, const ResizeRequest& request) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    // Height is passed first and width last, with the image between them; swapping the two would
    // still compile, as both are numbers.
    return call<Result>("imh08", {request.height, lengthOf(data), data, request.mode, request.width});
}

template <typename Result>
platform::Outcome<Result> ImageServer::addBorder(std::string_view color, int32_t width, int32_t height,
                                                 std::string_view data) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh09", {color, lengthOf(data), width, height, data});
}

// Four images go over, followed by their four lengths in the same order. Each length must stay in
// step with its image.
template <typename Result>
platform::Outcome<Result> ImageServer::watermark(std::string_view cover, const WatermarkRequest& w) {
    if (auto refused = tooLarge({cover, w.mark, w.hidden, w.overlay}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh04", {cover, w.mark, w.hidden, w.overlay, lengthOf(cover), lengthOf(w.mark),
                                  lengthOf(w.hidden), lengthOf(w.overlay), w.style, w.left, w.top, w.transparency});
}

// Works on files alone: both pictures are named by path, and the outcome only says whether the
// result was written.
platform::Outcome<> ImageServer::recoverHiddenPicture(int32_t height, std::string_view resultPath, int32_t quality,
                                                      std::string_view reserved, int32_t width,
                                                      std::string_view imagePath) {
    return write("imh05", {height, resultPath, quality, reserved, width, imagePath});
}

// The mark, the result and the picture are all paths, so a mix-up of their order would not be
// noticed by the compiler.
platform::Outcome<> ImageServer::hidePicture(std::string_view markPath, std::string_view resultPath, int32_t quality,
                                             std::string_view imagePath) {
    return write("imh06", {markPath, resultPath, quality, imagePath});
}

// The answer is a text and not an image, which is why this is no template and needs no
// instantiation below.
platform::Outcome<std::string> ImageServer::signature(std::string_view path) {
    return call<std::string>("imh11", {path});
}

// Takes the image itself, so the size check applies; fileInfo takes a path and goes without it.
platform::Outcome<std::string> ImageServer::imageInfo(std::string_view data) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<std::string>::Failed(*refused);
    return call<std::string>("imh10", {lengthOf(data), data});
}

platform::Outcome<std::string> ImageServer::fileInfo(int32_t detail, std::string_view path) {
    return call<std::string>("imh12", {detail, path});
}

// The report goes to a file, so only success or failure comes back, through write.
platform::Outcome<> ImageServer::writeFileInfoReport(std::string_view path, std::string_view reportPath) {
    return write("imh14", {path, reportPath});
}

// The operation is named by a text and its two amounts are passed on unchecked; what they mean is
// up to the server.
template <typename Result>
platform::Outcome<Result> ImageServer::effect(std::string_view data, std::string_view operation, int32_t amount1,
                                              int32_t amount2) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh15", {lengthOf(data), data, operation, amount1, amount2});
}

// One call carries several steps, each with its own switch. The settings of a step, such as
// swirlDegrees, are sent even when its switch is 0, since the server expects a value in every
// position.
template <typename Result>
platform::Outcome<Result> ImageServer::resizeWithEffects(std::string_view data, const ResizeEffectsRequest& e) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    // The server switches a step on by the value 1 alone.
    return call<Result>("imh16", {e.height, lengthOf(data), data, e.mode, e.width, flag(e.swirl), e.swirlDegrees,
                                  flag(e.implode), flag(e.negate), flag(e.edge), e.edgeSize, flag(e.edgeRaised)});
}

// The variant of effect for operations that need a text and three floating-point values in place
// of two whole numbers.
template <typename Result>
platform::Outcome<Result> ImageServer::effectWithArguments(std::string_view data, std::string_view operation,
                                                           std::string_view argText, double value1, double value2,
                                                           double value3) {
    if (auto refused = tooLarge({data}))
        return platform::Outcome<Result>::Failed(*refused);
    return call<Result>("imh19", {lengthOf(data), data, operation, argText, value1, value2, value3});
}

// Both forms of every image result.
template platform::Outcome<std::string> ImageServer::readFile(std::string_view, std::string_view);
// The templates are defined in this source file, so other sources can link only to the forms
// listed here. A new image method needs both lines, one for std::string and one for ImageBytes;
// without them its callers fail at link time.
template platform::Outcome<ImageBytes> ImageServer::readFile(std::string_view, std::string_view);
template platform::Outcome<std::string> ImageServer::convert(int32_t, std::string_view, std::string_view);
template platform::Outcome<ImageBytes> ImageServer::convert(int32_t, std::string_view, std::string_view);
// The overloads that own their image are separate templates and need their own pair.
template platform::Outcome<std::string> ImageServer::convert(int32_t, std::string_view, ImageBytes);
template platform::Outcome<ImageBytes> ImageServer::convert(int32_t, std::string_view, ImageBytes);
template platform::Outcome<std::string> ImageServer::convertWithSettings(std::string_view, std::string_view, int32_t,
                                                                         int32_t, int32_t, int32_t);
template platform::Outcome<ImageBytes> ImageServer::convertWithSettings(std::string_view, std::string_view, int32_t,
                                                                        int32_t, int32_t, int32_t);
template platform::Outcome<std::string> ImageServer::convertCompressed(int32_t, std::string_view, std::string_view,
                                                                       int32_t);
template platform::Outcome<ImageBytes> ImageServer::convertCompressed(int32_t, std::string_view, std::string_view,
                                                                      int32_t);
template platform::Outcome<std::string> ImageServer::convertCompressed(int32_t, std::string_view, ImageBytes, int32_t);
template platform::Outcome<ImageBytes> ImageServer::convertCompressed(int32_t, std::string_view, ImageBytes, int32_t);
template platform::Outcome<std::string> ImageServer::thumbnail(std::string_view, const ThumbnailRequest&);
template platform::Outcome<ImageBytes> ImageServer::thumbnail(std::string_view, const ThumbnailRequest&);
template platform::Outcome<std::string> ImageServer::resize(std::string_view, const ResizeRequest&);
template platform::Outcome<ImageBytes> ImageServer::resize(std::string_view, const ResizeRequest&);
template platform::Outcome<std::string> ImageServer::addBorder(std::string_view, int32_t, int32_t, std::string_view);
template platform::Outcome<ImageBytes> ImageServer::addBorder(std::string_view, int32_t, int32_t, std::string_view);
template platform::Outcome<std::string> ImageServer::watermark(std::string_view, const WatermarkRequest&);
template platform::Outcome<ImageBytes> ImageServer::watermark(std::string_view, const WatermarkRequest&);
template platform::Outcome<std::string> ImageServer::effect(std::string_view, std::string_view, int32_t, int32_t);
template platform::Outcome<ImageBytes> ImageServer::effect(std::string_view, std::string_view, int32_t, int32_t);
template platform::Outcome<std::string> ImageServer::resizeWithEffects(std::string_view, const ResizeEffectsRequest&);
template platform::Outcome<ImageBytes> ImageServer::resizeWithEffects(std::string_view, const ResizeEffectsRequest&);
template platform::Outcome<std::string> ImageServer::effectWithArguments(std::string_view, std::string_view,
                                                                         std::string_view, double, double, double);
template platform::Outcome<ImageBytes> ImageServer::effectWithArguments(std::string_view, std::string_view,
                                                                        std::string_view, double, double, double);

} // namespace core
