/*
 * Keeps a source picture and an output picture as image text, with the settings used to convert,
 * save and caption them, and leaves the format work to helpers that take the image server. An
 * operation clears the last error, does its work and reports failure through failWithText, which
 * records the code and text and throws when RaiseErrors is set. Width, type and similar facts are
 * answered from one store per picture, so code that replaces image_ or output_ must forget the
 * matching store too.
 */
#include "imaging/ImageObject.h"

#include "core/model/ControlError.h"
#include "core/model/Variant.h"
#include "core/model/clsColorLookup.h"
#include "core/services/modImgFetch.h"
#include "core/services/modImgFiles.h"
#include "core/services/modImgUtils.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ControlVersion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace imaging {

namespace {

std::string trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  ab " first is 2 and the last non-blank is at 3, so 2 characters are kept. The last
    // search cannot fail, since the first one found something.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Every "magick", in any case, becomes "image".
std::string sayImage(std::string text) {
    static constexpr std::string_view word = "magick";
    // The sum on the left keeps the comparison inside the text and also holds for texts shorter
    // than the word, where subtracting sizes would wrap around.
    for (size_t at = 0; at + word.size() <= text.size();) {
        const bool match = std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                                      [](char w, char c) { return w == std::tolower(static_cast<unsigned char>(c)); });
        if (match) {
            text.replace(at, word.size(), "image");
            // Steps over the 5 letters of "image" just put in, so "Magick++" becomes "image++" and
            // the search goes on at the first plus sign.
            at += 5;
        } else {
            ++at;
        }
    }
    return text;
}

// The number the text begins with (after blanks); 0 when none.
double leadingNumber(const std::string& text) {
    // For empty or all-blank text the search gives npos, which min turns into the text's size. The
    // range is then empty, from_chars reports an error and the result is 0.
    const size_t start = std::min(text.find_first_not_of(' '), text.size());
    double value = 0;
    // Parsing stops at the first character that cannot belong to the number, so "8-bit" gives 8.
    // from_chars ignores the locale: the decimal point is always a dot.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

clsColorLookup& colors() { return modMain::SharedColorLookup(); }

} // namespace

// The defaults give the starting shadow offset and blob type. They are also kept whole, because
// errors raised later take their source name and wording from them.
ImageObject::ImageObject(const Defaults& defaults, core::ImageServer server)
    : server_(std::move(server)), fontColor_(colors().NameToRGB("Black")),
      captionShadowOffset_(defaults.captionShadowOffset), captionShadowColor_(colors().NameToRGB("silver")),
      defaults_(defaults), blobType_(defaults.blobType), font_(std::make_shared<QFont>("Arial", 14)) {}

std::string ImageObject::Version() const { return platform::gui::ControlVersion(); }

void ImageObject::clear() {
    error_ = 0;
    errorText_.clear();
}

bool ImageObject::fail(int32_t code, const std::string& detail) {
    return failWithText(code, modImgUtils::ImageErrorText(code, detail));
}

// Returns false whenever it returns, so a caller can write "return fail(...)". The code and text
// are stored before the throw and are still there once the exception is caught. As it may throw,
// callers must finish their own clean-up before they call it.
bool ImageObject::failWithText(int32_t code, std::string text) {
    error_ = code;
    errorText_ = std::move(text);
    if (RaiseErrors) {
        // Added as uint32_t, where a sum wraps by definition; overflow in int32_t would be
        // undefined.
        const auto number =
            static_cast<int32_t>(static_cast<uint32_t>(modMain::ObjectErrorBase) + static_cast<uint32_t>(code));
        throw RunTimeError(number, errorText_).setSource(defaults_.className);
    }
    return false;
}

// Prepares a reason given by the server for use in an error text: blanks around it go, and the
// word change applies only when the class's defaults ask for it.
std::string ImageObject::serverDetail(const std::string& reason) const {
    std::string detail = trimBlanks(reason);
    return defaults_.detailSaysImage ? sayImage(std::move(detail)) : detail;
}

bool ImageObject::failOnServer(int32_t code, const std::string& reason) { return fail(code, serverDetail(reason)); }

clsImageTypes& ImageObject::types() {
    // Built at the first question about a type and kept from then on.
    if (!types_)
        types_.emplace();
    return *types_;
}

// Pass-throughs

std::string ImageObject::HEXtoName(const std::string& HEXcolor) {
    // Even a lookup that touches no picture wipes the last error, so an error has to be read
    // before the next call.
    clear();
    return colors().HEXtoName(HEXcolor);
}

std::string ImageObject::NameToHEX(const std::string& name) {
    clear();
    return colors().NameToHEX(name);
}

int32_t ImageObject::NameToRGB(const std::string& name) {
    clear();
    return colors().NameToRGB(name);
}

std::string ImageObject::RGBtoName(int32_t color) {
    clear();
    return colors().RGBtoName(color);
}

int32_t ImageObject::HEXtoRGB(const std::string& HEXcolor) {
    clear();
    return colors().HEXtoRGB(HEXcolor);
}

std::string ImageObject::RGBtoHEX(int32_t color) {
    clear();
    return colors().RGBtoHEX(color);
}

uint8_t ImageObject::RGBred(int32_t color) {
    clear();
    return colors().RGBred(color);
}

uint8_t ImageObject::RGBgreen(int32_t color) {
    clear();
    return colors().RGBgreen(color);
}

uint8_t ImageObject::RGBblue(int32_t color) {
    clear();
    return colors().RGBblue(color);
}

std::string ImageObject::ImageTypeToName(int32_t imageType) {
    clear();
    return types().TypeName(imageType);
}

bool ImageObject::ImageTypeIsReadOnly(int32_t imageType) {
    clear();
    return types().ReadOnly(imageType);
}

// Settings

int32_t ImageObject::BlobType() {
    clear();
    return blobType_;
}

void ImageObject::setBlobType(int32_t value) {
    clear();
    // Both 0 and 50 are allowed. A refused value leaves the old one in force, whether fail returns
    // or throws.
    if (value < 0 || value > 50) {
        fail(InvalidPropertyValue);
        return;
    }
    blobType_ = value;
}

int32_t ImageObject::CompressionType() {
    clear();
    return compressionType_;
}

void ImageObject::setCompressionType(int32_t value) {
    clear();
    compressionType_ = value;
}

uint8_t ImageObject::Quality() {
    clear();
    return quality_;
}

void ImageObject::setQuality(uint8_t value) {
    clear();
    if (value < 1 || value > 100) {
        fail(InvalidPropertyValue);
        return;
    }
    quality_ = value;
}

// Pictures as image text

core::ImageBytes ImageObject::handOut(const std::string& picture) {
    // The checks run from cheap to costly: an empty picture and a type that cannot be written are
    // refused before the server is asked to convert.
    clear();
    if (picture.empty()) {
        fail(InvalidImage);
        return {};
    }
    if (types().ReadOnly(blobType_)) {
        fail(ReadOnlyType, types().TypeName(blobType_));
        return {};
    }
    // Converts from the stored picture, which stays as it is, so a change of type, quality or
    // compression takes effect at the next call.
    platform::Outcome<core::ImageBytes> converted = modImgUtils::ConvertImageData<core::ImageBytes>(
        picture, quality_, types().TypeName(blobType_), compressionType_, server_);
    if (!converted) {
        failOnServer(ProcessingError, converted.Reason());
        return {};
    }
    return std::move(*converted);
}

core::ImageBytes ImageObject::Image() { return handOut(image_); }

void ImageObject::setImage(std::string imageText) {
    clear();
    // Forgotten even when the new text is then refused. image_ keeps the old picture in that case,
    // and its facts are read again when next asked for.
    forget(imageInfo_);
    if (imageText.empty()) {
        fail(InvalidImage);
        return;
    }
    image_ = std::move(imageText);
}

core::ImageBytes ImageObject::OutputImage() { return handOut(output_); }

// The size after conversion to the blob type, so each call converts the whole picture, and a
// failed conversion gives 0. ImageSize, in contrast, counts the stored bytes.
int32_t ImageObject::OutputImageSize() { return static_cast<int32_t>(OutputImage().bytes().size()); }

int32_t ImageObject::ImageSize() {
    clear();
    return static_cast<int32_t>(image_.size());
}

// Information

std::string ImageObject::infoText(clsMemMan& store, const std::string& picture, std::string_view key) {
    clear();
    // A negative count marks a store that has not been filled for this picture. Otherwise the
    // answer comes from the store without a call to the server.
    if (store.VariableCount() < 0)
        modImgUtils::GetImageInfo(picture, store, server_);
    return store.GetVariableEx(key);
}

int32_t ImageObject::infoNumber(clsMemMan& store, const std::string& picture, std::string_view key) {
    // Text that does not begin with a number gives 0.
    return core::roundToLong(leadingNumber(infoText(store, picture, key)));
}

int32_t ImageObject::ImageWidth() { return infoNumber(imageInfo_, image_, "width"); }
int32_t ImageObject::ImageHeight() { return infoNumber(imageInfo_, image_, "height"); }
int32_t ImageObject::ImageDepth() { return infoNumber(imageInfo_, image_, "depth"); }
int32_t ImageObject::ImageColors() { return infoNumber(imageInfo_, image_, "colors"); }
std::string ImageObject::imageType() { return infoText(imageInfo_, image_, "type"); }

int32_t ImageObject::OutputImageWidth() { return infoNumber(outputInfo_, output_, "width"); }
int32_t ImageObject::OutputImageHeight() { return infoNumber(outputInfo_, output_, "height"); }
int32_t ImageObject::OutputImageDepth() { return infoNumber(outputInfo_, output_, "depth"); }
int32_t ImageObject::OutputImageColors() { return infoNumber(outputInfo_, output_, "colors"); }
std::string ImageObject::OutputImageType() { return infoText(outputInfo_, output_, "type"); }

void ImageObject::replaceOutput(std::string picture) {
    output_ = std::move(picture);
    forget(outputInfo_);
}

// On failure the output is emptied, so an earlier result cannot pass for this one's. That happens
// before failOnServer, which may throw.
bool ImageObject::takeOutput(platform::Outcome<std::string> result) {
    if (!result) {
        replaceOutput({});
        return failOnServer(ProcessingError, result.Reason());
    }
    replaceOutput(std::move(*result));
    return true;
}

// Picture objects

platform::gui::Picture ImageObject::pictureObject(const std::string& picture) {
    clear();
    // No picture gives an empty object and no error, where handOut would report InvalidImage.
    if (picture.empty())
        return {};
    return modImgUtils::BytesToPicture(std::string_view(picture));
}

platform::gui::Picture ImageObject::Picture() { return pictureObject(image_); }

platform::gui::Picture ImageObject::OutputPicture() { return pictureObject(output_); }

void ImageObject::setPicture(const platform::gui::Picture& picture) {
    clear();
    forget(imageInfo_);
    if (picture.isEmpty()) {
        fail(InvalidImage);
        return;
    }
    image_ = picture.fileBytes();
}

// Loading and saving

bool ImageObject::takeFetched(platform::Outcome<std::string> fetched, std::string& picture, bool asBitmap) {
    // A failed fetch is not given to the conversion: it is no picture, and
    // its own reason says what failed and why.
    if (!fetched) {
        // Emptied before the failure is reported, as the report may throw. The reason becomes the
        // whole error text here, without the code's own text around it.
        picture.clear();
        return failWithText(UnableToFetch, fetched.Reason());
    }
    if (asBitmap)
        fetched = server_.convert(100, "BMP", *fetched);
    // Tests the conversion this time, since its outcome has replaced the fetched one. Its reason
    // comes from the server and so goes through failOnServer.
    if (!fetched) {
        picture.clear();
        return failOnServer(UnableToFetch, fetched.Reason());
    }
    picture = std::move(*fetched);
    return true;
}

bool ImageObject::loadFile(const std::string& path, std::string& picture) {
    std::string format = "BMP";
    platform::Outcome<std::string> loaded = modImgFetch::LoadImageFile(path, format, server_);
    if (!loaded) {
        picture.clear();
        return failOnServer(InvalidImage, loaded.Reason());
    }
    // The picture object gives nothing for a file of its own types that it
    // cannot read at all; that is no picture either.
    if (loaded->empty()) {
        picture.clear();
        return fail(InvalidImage, path);
    }
    picture = std::move(*loaded);
    return true;
}

bool ImageObject::save(const std::string& picture, const std::string& path) {
    // The quality and compression settings apply here but blobType_ does not; the path is passed
    // instead.
    const platform::Outcome<> saved = modImgFetch::SaveImageFile(picture, path, quality_, compressionType_, server_);
    if (!saved)
        return failOnServer(UnableToSave, saved.Reason());
    return true;
}

bool ImageObject::LoadImageByFTP(const std::string& Server, const std::string& Path, const std::string& User,
                                 const std::string& Password, int32_t Port) {
    clear();
    // Dropped before the fetch, because takeFetched changes image_ on success and on failure
    // alike.
    forget(imageInfo_);
    return takeFetched(modImgFetch::FetchByFTP(Server, Port, Path, User, Password, {}, server_), image_, true);
}

bool ImageObject::LoadImageByHTTP(const std::string& Server, const std::string& URL, int32_t Port) {
    clear();
    forget(imageInfo_);
    return takeFetched(modImgFetch::FetchByHTTP(Server, Port, URL, {}, server_), image_, true);
}

bool ImageObject::LoadImage(const std::string& ImagePath) {
    clear();
    forget(imageInfo_);
    return loadFile(ImagePath, image_);
}

bool ImageObject::SaveImage(const std::string& ImagePath) {
    clear();
    return save(image_, ImagePath);
}

bool ImageObject::SaveOutputImage(const std::string& ImagePath) {
    clear();
    return save(output_, ImagePath);
}

// Caption settings

std::shared_ptr<QFont> ImageObject::Font() {
    clear();
    // Called for its side effect: it makes a font if setFont was given none, so the pointer
    // returned is never null. The font is shared, and changes the caller makes to it show in later
    // captions.
    captionFont();
    return font_;
}

void ImageObject::setFont(std::shared_ptr<QFont> font) {
    clear();
    font_ = std::move(font);
}

const QFont& ImageObject::captionFont() {
    // The replacement is Qt's default font, not the Arial 14 the constructor sets.
    if (!font_)
        font_ = std::make_shared<QFont>();
    return *font_;
}

std::string ImageObject::Caption() {
    clear();
    return caption_;
}

void ImageObject::setCaption(const std::string& value) {
    clear();
    caption_ = value;
}

int32_t ImageObject::FontColor() {
    clear();
    return fontColor_;
}

void ImageObject::setFontColor(int32_t color) {
    clear();
    fontColor_ = color;
}

int32_t ImageObject::CaptionShadowDirection() {
    clear();
    return captionShadowDirection_;
}

void ImageObject::setCaptionShadowDirection(int32_t value) {
    clear();
    // The same 0 to 7 for which shadowStep has a step; any other direction would move the shadow
    // nowhere.
    if (value < 0 || value > 7) {
        fail(InvalidPropertyValue);
        return;
    }
    captionShadowDirection_ = value;
}

uint8_t ImageObject::CaptionShadowOffset() {
    clear();
    return captionShadowOffset_;
}

void ImageObject::setCaptionShadowOffset(uint8_t value) {
    clear();
    captionShadowOffset_ = value;
}

int32_t ImageObject::CaptionShadowColor() {
    clear();
    return captionShadowColor_;
}

void ImageObject::setCaptionShadowColor(int32_t color) {
    clear();
    captionShadowColor_ = color;
}

} // namespace imaging
