// The picture box's image exchange: image text, files, fetches and the
// display, through the image server.
#include "imaging/picturebox/ZbpictureBox.h"

#include "core/model/ControlError.h"
#include "core/model/clsImageTypes.h"
#include "core/services/modImgFetch.h"
#include "core/services/modImgFiles.h"
#include "core/services/modImgUtils.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/RunTimeError.h"

namespace {

// The platform hands a port on as a 16-bit number; ports above 32767 are
// taken as the unsigned port they name.
void checkPort(int32_t port) {
    // Negative values are let through because a port above 32767 looks negative as a signed 16-bit
    // number: 40000 arrives as -25536. Anything outside both ranges raises Overflow.
    if (port < -32768 || port > 65535)
        throw RunTimeError(ErrorNumber::Overflow);
}

} // namespace

// Strips blanks at both ends, then replaces the first lower-case "magick", so "  magick failed "
// becomes "Image failed". A reason made of blanks alone gives an empty text.
std::string ZbpictureBox::ServerErrorText(std::string_view reason) {
    std::string detail(reason);
    const size_t first = detail.find_first_not_of(' ');
    const size_t last = detail.find_last_not_of(' ');
    detail = first == std::string::npos ? std::string() : detail.substr(first, last - first + 1);
    if (const size_t magick = detail.find("magick"); magick != std::string::npos)
        detail.replace(magick, 6, "Image");
    return detail;
}

// The type table is created on first use and then kept for the life of the box.
clsImageTypes& ZbpictureBox::imageTypes() {
    if (!imageTypes_)
        imageTypes_ = std::make_unique<clsImageTypes>();
    return *imageTypes_;
}

std::string ZbpictureBox::ImageTypeToName(int32_t imageType) { return imageTypes().TypeName(imageType); }

bool ZbpictureBox::ImageTypeIsReadOnly(int32_t imageType) { return imageTypes().ReadOnly(imageType); }

void ZbpictureBox::setBlobType(int32_t type) {
    // Only the range is checked here. A type that is read-only can still be set, and is turned
    // down when an image is asked for.
    if (type < 0 || type > 50)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    blobType_ = type;
}

void ZbpictureBox::setQuality(int32_t quality) {
    // The range 1 to 100 also guarantees that the narrowing to eight bits below loses nothing.
    if (quality < 1 || quality > 100)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    quality_ = static_cast<uint8_t>(quality);
}

float ZbpictureBox::OriginalWidth() const {
    if (picture_.isEmpty())
        return 0;
    // Himetric units are hundredths of a millimetre, so 2540 of them make an inch, or 1440 twips.
    // The result is rounded to whole twips.
    return static_cast<float>(std::nearbyint(picture_.widthHimetric() * platform::gui::HimetricToTwips));
}

float ZbpictureBox::OriginalHeight() const {
    if (picture_.isEmpty())
        return 0;
    return static_cast<float>(std::nearbyint(picture_.heightHimetric() * platform::gui::HimetricToTwips));
}

// BMP at quality 100 is the common form through which image text becomes a picture, for setImage,
// Thumbnail and loadFetched alike.
platform::Outcome<std::string> ZbpictureBox::convertToBitmap(const std::string& imageText) {
    return server_.convert(100, "BMP", imageText);
}

void ZbpictureBox::setImage(const std::string& imageText) {
    if (imageText.empty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    const platform::Outcome<std::string> bitmap = convertToBitmap(imageText);
    // The lines below read the bitmap without another test, so they rely on RaiseControlError not
    // returning. picture_ is replaced only after this point, and a failed conversion keeps the old
    // one.
    if (!bitmap)
        modMain::RaiseControlError(100, ServerErrorText(bitmap.Reason()));
    picture_ = modImgUtils::BytesToPicture(modImgUtils::StringToBytes(*bitmap));
    DrawPicture();
    ArrangeControls();
}

// Gives the stored picture in the format chosen by blobType_. An empty picture, a read-only type
// and any RunTimeError all end as nullopt; other exceptions pass through.
std::optional<core::ImageBytes> ZbpictureBox::imageOfBlobType() {
    if (picture_.isEmpty() || ImageTypeIsReadOnly(blobType_))
        return std::nullopt;
    try {
        platform::Outcome<core::ImageBytes> result = modImgUtils::ConvertPictureData(
            picture_, quality_, ImageTypeToName(blobType_), compressionType_, server_);
        return std::move(result).Value();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

core::ImageBytes ZbpictureBox::Image() {
    // Whatever fails, the caller learns only that there is no valid picture.
    auto image = imageOfBlobType();
    if (!image)
        throw RunTimeError(ErrorNumber::InvalidPicture);
    return std::move(*image);
}

// Captures what the picture area currently shows, which may differ from picture_, for example
// after Thumbnail. A failed capture gives an empty picture. The two sizes are needed for the call
// only.
platform::gui::Picture ZbpictureBox::DisplayPicture() const {
    int32_t width = 0;
    int32_t height = 0;
    return modImgUtils::CapturePicture(picMain_->surface(), width, height).value_or(platform::gui::Picture());
}

// Unlike Image, this converts the captured display and reports separate errors: InvalidPicture for
// an empty capture, 110 for a read-only type and 100 for a failed conversion.
core::ImageBytes ZbpictureBox::DisplayImage() {
    const platform::gui::Picture copy = DisplayPicture();
    if (copy.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    if (ImageTypeIsReadOnly(blobType_))
        modMain::RaiseControlError(110, ImageTypeToName(blobType_));
    platform::Outcome<core::ImageBytes> result = server_.convert<core::ImageBytes>(
        quality_, ImageTypeToName(blobType_), core::ImageBytes(copy.fileBytes()));
    if (!result)
        modMain::RaiseControlError(100, ServerErrorText(result.Reason()));
    return std::move(*result);
}

bool ZbpictureBox::Thumbnail() {
    // The thumbnail is made from the encoded image, so blobType_ and quality_ affect it, and a
    // read-only type raises InvalidPicture here.
    const core::ImageBytes image = Image();
    const platform::gui::DrawSurface& surface = picMain_->surface();
    const platform::Outcome<std::string> resized =
        server_.resize(image.bytes(), {.width = surface.widthPixels(), .height = surface.heightPixels(), .mode = 1});
    if (!resized)
        modMain::RaiseControlError(100, ServerErrorText(resized.Reason()));
    // A failure gives no bytes, which the conversion to a picture refuses
    // with its own error.
    const platform::Outcome<std::string> bitmap = convertToBitmap(*resized);
    // DrawPicture and ArrangeControls work on picture_, so the thumbnail takes its place just for
    // those two calls. Afterwards the full picture returns, and OriginalWidth, Image and
    // SavePicture keep using it.
    const platform::gui::Picture original = picture_;
    picture_ = modImgUtils::BytesToPicture(bitmap ? std::string_view(*bitmap) : std::string_view());
    DrawPicture();
    ArrangeControls();
    picture_ = original;
    return true;
}

// Shared end of the FTP and HTTP loads. Failures to fetch or convert are raised as error 200 with
// the reason unaltered, not passed through ServerErrorText.
bool ZbpictureBox::loadFetched(const platform::Outcome<std::string>& fetched) {
    // A failed fetch is no picture to convert: its own reason says why.
    if (!fetched)
        modMain::RaiseControlError(200, fetched.Reason());
    const platform::Outcome<std::string> bitmap = convertToBitmap(*fetched);
    if (!bitmap)
        modMain::RaiseControlError(200, bitmap.Reason());
    // setImage converts the bitmap once more and does the storing and drawing. Its own errors
    // apply from here, such as InvalidPicture for an empty text.
    setImage(*bitmap);
    return true;
}

bool ZbpictureBox::LoadPictureByFTP(const std::string& Server, const std::string& Path, const std::string& User,
                                    const std::string& Password, int32_t Port) {
    // Checked before the fetch, so a port out of range raises Overflow without any connection
    // being tried.
    checkPort(Port);
    return loadFetched(modImgFetch::FetchByFTP(Server, Port, Path, User, Password, {}, server_));
}

bool ZbpictureBox::LoadPictureByHTTP(const std::string& Server, const std::string& URL, int32_t Port) {
    checkPort(Port);
    return loadFetched(modImgFetch::FetchByHTTP(Server, Port, URL, {}, server_));
}

bool ZbpictureBox::LoadPicture(const std::string& ImagePath) {
    // Loading into a local first means that a file giving no picture leaves the current one in
    // place.
    platform::gui::Picture loaded = modImgUtils::LoadPictureFile(ImagePath, server_);
    if (loaded.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidPropertyArrayIndex);
    picture_ = std::move(loaded);
    DrawPicture();
    ArrangeControls();
    return true;
}

// Writes the stored picture_, not what is displayed, so after Thumbnail the full picture is saved.
// The call passes quality_ and compressionType_ but not blobType_.
bool ZbpictureBox::SavePicture(const std::string& ImagePath) {
    if (picture_.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    if (!modImgUtils::SavePictureFile(picture_, ImagePath, quality_, compressionType_, server_))
        modMain::RaiseControlError(75);
    return true;
}
