/*
 * Lays a watermark over a cover picture, draws text as a picture, and has the server hide, recover
 * and compare picture files by path. The setters check and store values; Watermark gathers them,
 * lets captionedCover print the caption when there is one, and sends the result to the server. The
 * watermark picture and its cached description belong together, so code that replaces the picture
 * also empties the description.
 */
#include "imaging/clsZbimageMark.h"

#include "core/model/clsColorLookup.h"
#include "core/services/modImgFetch.h"
#include "imaging/CaptionSurface.h"
#include "platform/RunTimeError.h"

clsZbimageMark::clsZbimageMark(core::ImageServer server)
    : ImageObject({"clsZbimageMark", 17, 4, false}, std::move(server)),
      captionBackColor_(modMain::SharedColorLookup().NameToRGB("white")) {}

// The watermark picture

core::ImageBytes clsZbimageMark::WatermarkImage() { return handOut(watermarkImage_); }

void clsZbimageMark::setWatermarkImage(const std::string& imageText) {
    clear();
    forget(watermarkInfo_);
    watermarkImage_ = imageText;
}

// The first of these getters asks the server and fills watermarkInfo_; later ones read from it
// until forget empties it. infoNumber and infoText clear the last error themselves.
int32_t clsZbimageMark::WatermarkImageWidth() { return infoNumber(watermarkInfo_, watermarkImage_, "width"); }
int32_t clsZbimageMark::WatermarkImageHeight() { return infoNumber(watermarkInfo_, watermarkImage_, "height"); }
int32_t clsZbimageMark::WatermarkImageDepth() { return infoNumber(watermarkInfo_, watermarkImage_, "depth"); }
int32_t clsZbimageMark::WatermarkImageColors() { return infoNumber(watermarkInfo_, watermarkImage_, "colors"); }
std::string clsZbimageMark::WatermarkImageType() { return infoText(watermarkInfo_, watermarkImage_, "type"); }
// Converts the picture to BlobType on each call, so the answer can differ from the length of
// watermarkImage_. A failed conversion counts as 0 when RaiseErrors is false.
int32_t clsZbimageMark::WatermarkImageSize() { return static_cast<int32_t>(WatermarkImage().bytes().size()); }

platform::gui::Picture clsZbimageMark::WatermarkPicture() { return pictureObject(watermarkImage_); }

void clsZbimageMark::setWatermarkPicture(const platform::gui::Picture& picture) {
    clear();
    forget(watermarkInfo_);
    if (picture.isEmpty()) {
        watermarkImage_.clear();
        return;
    }
    watermarkImage_ = picture.fileBytes();
}

bool clsZbimageMark::LoadWatermarkImageByFTP(const std::string& Server, const std::string& Path,
                                             const std::string& User, const std::string& Password, int32_t Port) {
    clear();
    // Done before the fetch, so a failed one, which empties the picture, leaves no old description
    // behind.
    forget(watermarkInfo_);
    // The fetch takes the port before the path, unlike this method. The final false keeps the
    // bytes as fetched, without a BMP conversion.
    return takeFetched(modImgFetch::FetchByFTP(Server, Port, Path, User, Password, {}, server_), watermarkImage_,
                       false);
}

bool clsZbimageMark::LoadWatermarkImageByHTTP(const std::string& Server, const std::string& URL, int32_t Port) {
    clear();
    forget(watermarkInfo_);
    return takeFetched(modImgFetch::FetchByHTTP(Server, Port, URL, {}, server_), watermarkImage_, false);
}

bool clsZbimageMark::LoadWatermarkImage(const std::string& ImagePath) {
    clear();
    forget(watermarkInfo_);
    return loadFile(ImagePath, watermarkImage_);
}

// Marking

std::string clsZbimageMark::captionedCover() {
    imaging::CaptionSurface surface(captionFont());
    // The caption is printed on a surface made from image_, so the stored cover stays without it
    // and repeated calls do not print over each other. Image text that is no picture raises here,
    // whatever RaiseErrors says.
    surface.setPicture(Picture());
    // An opaque caption gets no shadow, even with CaptionShadow set.
    if (!CaptionTransparent) {
        surface.printOpaque(captionXoffset_, captionYoffset_, caption_, fontColor_, captionBackColor_);
    } else {
        if (CaptionShadow) {
            const imaging::ShadowStep shadow = imaging::shadowStep(captionShadowDirection_);
            // The shadow is printed first so that the text lies over it. With a caption x of 10, a
            // shadow offset of 4 and a dx of 1, it starts at x 14.
            surface.printTransparent(captionXoffset_ + shadow.dx * captionShadowOffset_,
                                     captionYoffset_ + shadow.dy * captionShadowOffset_, caption_, captionShadowColor_);
        }
        surface.printTransparent(captionXoffset_, captionYoffset_, caption_, fontColor_);
    }
    return surface.imageText();
}

bool clsZbimageMark::Watermark() {
    clear();
    if (image_.empty())
        return fail(InvalidPropertyValue);
    const std::string cover = caption_.empty() ? image_ : captionedCover();
    return takeOutput(server_.watermark(cover, {.mark = watermarkImage_,
                                                .style = watermarkType_,
                                                .left = watermarkXoffset_,
                                                .top = watermarkYoffset_,
                                                .transparency = watermarkTransparency_}));
}

bool clsZbimageMark::CreateTextWatermark(const std::string& Caption) {
    clear();
    std::string drawn;
    try {
        imaging::CaptionSurface surface(captionFont());
        surface.setBackColor(captionBackColor_);
        const QSize cell = surface.textCell(Caption);
        // Two more pixels each way leave a one-pixel border, since the text starts at 1,1: a cell
        // of 40 by 12 gives a picture of 42 by 14.
        surface.setSize(cell.width() + 2, cell.height() + 2);
        surface.printOpaque(1, 1, Caption, fontColor_, captionBackColor_);
        drawn = surface.imageText();
    } catch (const RunTimeError& error) {
        // The old output picture is kept on this path, because replaceOutput has not run yet.
        return fail(ProcessingError, "(" + std::to_string(error.number()) + ") " + error.description());
    }
    replaceOutput(std::move(drawn));
    return true;
}

// Hidden pictures and signatures

bool clsZbimageMark::Stegano(const std::string& ImagePath, const std::string& SteganoPath,
                             const std::string& ResultPath) {
    clear();
    if (ImagePath.empty() || SteganoPath.empty() || ResultPath.empty())
        return fail(InvalidPropertyValue);
    // The picture to hide goes first and the cover last; the paths are all strings, so a swap
    // would compile unnoticed. The result goes to a file, and the output picture does not change.
    const platform::Outcome<> hidden = server_.hidePicture(SteganoPath, ResultPath, 100, ImagePath);
    if (!hidden)
        return failOnServer(ProcessingError, hidden.Reason());
    return true;
}

bool clsZbimageMark::ExtractStegano(int16_t Width, int16_t Height, const std::string& ImagePath,
                                    const std::string& ResultPath, uint8_t Quality) {
    clear();
    if (ImagePath.empty() || ResultPath.empty() || Width < 1 || Height < 1 || Quality < 1 || Quality > 100)
        return fail(InvalidPropertyValue);
    // Height comes before Width in this call. Quality is the argument, which hides the base
    // class's Quality() property.
    const platform::Outcome<> recovered =
        server_.recoverHiddenPicture(Height, ResultPath, Quality, "", Width, ImagePath);
    if (!recovered)
        return failOnServer(ProcessingError, recovered.Reason());
    return true;
}

std::string clsZbimageMark::ExtractSignature(const std::string& ImagePath) {
    clear();
    if (ImagePath.empty()) {
        fail(InvalidPropertyValue);
        return {};
    }
    platform::Outcome<std::string> signature = server_.signature(ImagePath);
    if (!signature) {
        failOnServer(ProcessingError, signature.Reason());
        return {};
    }
    return std::move(*signature);
}

// With RaiseErrors true, a failure on the first file throws before the second is read. Testing
// only first for emptiness is enough, since an equal second is then not empty either.
bool clsZbimageMark::CompareImages(const std::string& FirstImagePath, const std::string& SecondImagePath) {
    const std::string first = ExtractSignature(FirstImagePath);
    const std::string second = ExtractSignature(SecondImagePath);
    // Two files without a signature are not the same picture.
    return !first.empty() && first == second;
}

// Settings

int32_t clsZbimageMark::CaptionBackColor() {
    // Reading a property clears the last failure too, so a caller with RaiseErrors false must read
    // Error first.
    clear();
    return captionBackColor_;
}

void clsZbimageMark::setCaptionBackColor(int32_t color) {
    clear();
    captionBackColor_ = color;
}

uint8_t clsZbimageMark::WatermarkTransparency() {
    clear();
    return watermarkTransparency_;
}

void clsZbimageMark::setWatermarkTransparency(uint8_t value) {
    clear();
    // A refused value leaves the old one in place. The starting 0 is outside the range, so it
    // cannot be assigned back.
    if (value < 1 || value > 100) {
        fail(InvalidPropertyValue);
        return;
    }
    watermarkTransparency_ = value;
}

int32_t clsZbimageMark::WatermarkType() {
    clear();
    return watermarkType_;
}

void clsZbimageMark::setWatermarkType(int32_t value) {
    clear();
    if (value < 0 || value > 5) {
        fail(InvalidPropertyValue);
        return;
    }
    watermarkType_ = value;
}

int16_t clsZbimageMark::WatermarkXoffset() {
    clear();
    return watermarkXoffset_;
}

void clsZbimageMark::setWatermarkXoffset(int16_t value) {
    clear();
    watermarkXoffset_ = value;
}

int16_t clsZbimageMark::WatermarkYoffset() {
    clear();
    return watermarkYoffset_;
}

void clsZbimageMark::setWatermarkYoffset(int16_t value) {
    clear();
    watermarkYoffset_ = value;
}

int16_t clsZbimageMark::CaptionXoffset() {
    clear();
    return captionXoffset_;
}

void clsZbimageMark::setCaptionXoffset(int16_t value) {
    clear();
    // Unlike the watermark offsets, which are stored unchecked, a caption offset below 0 is
    // refused and the old one kept.
    if (value < 0) {
        fail(InvalidPropertyValue);
        return;
    }
    captionXoffset_ = value;
}

int16_t clsZbimageMark::CaptionYoffset() {
    clear();
    return captionYoffset_;
}

void clsZbimageMark::setCaptionYoffset(int16_t value) {
    clear();
    if (value < 0) {
        fail(InvalidPropertyValue);
        return;
    }
    captionYoffset_ = value;
}
