#pragma once

#include "core/model/clsImageTypes.h"
#include "core/model/clsMemMan.h"
#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

#include <QFont>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace imaging {

// What the thumbnail and the mark object share: an input picture and an
// output picture as image text, the server's description of each (asked
// once until the picture changes), handing them out in the type BlobType
// names, loading and saving, the caption settings, and the way both report
// failures.
//
// Every member but Error, ErrorText, Version and the assignments of the
// information members first clears Error and ErrorText, getters included.
// A failure sets Error to its code and ErrorText to the code's text with
// the detail; then, unless RaiseErrors is false, it is raised as a
// RunTimeError numbered the object-error base plus the code, with ErrorText
// as description. Otherwise the member answers false, the empty text or no
// picture. Failures of the picture conversions (image text that is no
// picture) reach the caller as those conversions raise them, Error 0.
//
// Each operation creates its own server object through the ImageServer
// given (the real one by default).
class ImageObject {
public:
    // Codes of the failures (modImgUtils::ImageErrorText gives their texts).
    enum Code : int32_t {
        InvalidImage = 10,
        UnableToSave = 20,
        ProcessingError = 30,
        ReadOnlyType = 40,
        InvalidPropertyValue = 100,
        ReadOnlyProperty = 110,
        UnableToFetch = 210,
    };

    bool RaiseErrors = true;
    // Draws the caption's drop shadow.
    bool CaptionShadow = false;

    int32_t Error() const { return error_; }
    const std::string& ErrorText() const { return errorText_; }
    // The program's version, "major.minor.revision"; assigning it changes nothing.
    std::string Version() const;
    void setVersion(const std::string&) {}

    // The colour table's and the image type table's answers.
    std::string HEXtoName(const std::string& HEXcolor);
    std::string NameToHEX(const std::string& name);
    int32_t NameToRGB(const std::string& name);
    std::string RGBtoName(int32_t color);
    int32_t HEXtoRGB(const std::string& HEXcolor);
    std::string RGBtoHEX(int32_t color);
    uint8_t RGBred(int32_t color);
    uint8_t RGBgreen(int32_t color);
    uint8_t RGBblue(int32_t color);
    std::string ImageTypeToName(int32_t imageType);
    bool ImageTypeIsReadOnly(int32_t imageType);

    // The type (an image type index 0..50) in which pictures are handed out.
    int32_t BlobType();
    void setBlobType(int32_t value);
    // TIFF compression of conversions and saving; any value.
    int32_t CompressionType();
    void setCompressionType(int32_t value);
    // 1..100.
    uint8_t Quality();
    void setQuality(uint8_t value);

    // The input picture in BlobType. Error 10 when there is none, 40 when
    // BlobType cannot be written, 30 with the server's detail when the
    // conversion fails (the empty bytes then). The bytes are the server's
    // own buffer, taken over: a photo's TIFF is tens of megabytes, whose
    // copy into fresh memory cost a third of the conversion's time.
    core::ImageBytes Image();
    // Stores the text as it is; the empty text is refused (error 10) and the
    // old picture kept. Either way the picture's description is asked again.
    // A text handed over is taken, not copied: a large picture's file is a
    // hundred megabytes and more, whose copy no job's stop would interrupt.
    void setImage(std::string imageText);
    // The description of the stored input picture: 0 or "" when the server
    // gives none. ImageSize is the stored text's length.
    int32_t ImageWidth();
    int32_t ImageHeight();
    int32_t ImageDepth();
    int32_t ImageColors();
    std::string imageType();
    int32_t ImageSize();
    // Information cannot be assigned: error 110.
    void setImageWidth(int32_t) { refuseReadOnly(); }
    void setImageHeight(int32_t) { refuseReadOnly(); }
    void setImageDepth(int32_t) { refuseReadOnly(); }
    void setImageColors(int32_t) { refuseReadOnly(); }
    void setImageType(const std::string&) { refuseReadOnly(); }
    void setImageSize(int32_t) { refuseReadOnly(); }

    // The output picture in BlobType, as Image.
    core::ImageBytes OutputImage();
    int32_t OutputImageWidth();
    int32_t OutputImageHeight();
    int32_t OutputImageDepth();
    int32_t OutputImageColors();
    std::string OutputImageType();
    // The length of what OutputImage hands out (its failures included).
    int32_t OutputImageSize();
    void setOutputImageWidth(int32_t) { refuseReadOnly(); }
    void setOutputImageHeight(int32_t) { refuseReadOnly(); }
    void setOutputImageDepth(int32_t) { refuseReadOnly(); }
    void setOutputImageColors(int32_t) { refuseReadOnly(); }
    void setOutputImageType(const std::string&) { refuseReadOnly(); }
    void setOutputImageSize(int32_t) { refuseReadOnly(); }

    // The pictures as picture objects; the empty picture when there is none.
    platform::gui::Picture Picture();
    // The picture's own file bytes become the input picture; the empty
    // picture is refused (error 10).
    void setPicture(const platform::gui::Picture& picture);
    platform::gui::Picture OutputPicture();

    // The input picture from an FTP or web server, converted to BMP; error
    // 210 (no detail), the input picture emptied, when either step fails.
    bool LoadImageByFTP(const std::string& Server, const std::string& Path, const std::string& User,
                        const std::string& Password, int32_t Port);
    bool LoadImageByHTTP(const std::string& Server, const std::string& URL, int32_t Port);
    // The input picture from a file, as BMP; error 10 with the reason (the
    // path when the file gives nothing), the input picture emptied.
    bool LoadImage(const std::string& ImagePath);
    // Writes the stored picture in the type the path names; error 20 with
    // the reason.
    bool SaveImage(const std::string& ImagePath);
    bool SaveOutputImage(const std::string& ImagePath);

    // The caption font, shared with the caller: changes through the object
    // handed out, or to the object given, apply to the caption. With no font
    // set, a font of the platform's default face and size is made.
    std::shared_ptr<QFont> Font();
    void setFont(std::shared_ptr<QFont> font);
    std::string Caption();
    void setCaption(const std::string& value);
    int32_t FontColor();
    void setFontColor(int32_t color);
    // 0..7, clockwise from up-and-left (see shadowStep).
    int32_t CaptionShadowDirection();
    void setCaptionShadowDirection(int32_t value);
    uint8_t CaptionShadowOffset();
    void setCaptionShadowOffset(uint8_t value);
    int32_t CaptionShadowColor();
    void setCaptionShadowColor(int32_t color);

protected:
    struct Defaults {
        const char* className;
        int32_t blobType;
        uint8_t captionShadowOffset;
        // The thumbnail object says "image" where the server's detail says
        // "magick"; the mark object passes the detail on as it is.
        bool detailSaysImage;
    };
    ImageObject(const Defaults& defaults, core::ImageServer server);
    ~ImageObject() = default;

    void clear();
    // Records the failure and raises it unless RaiseErrors is false; then
    // answers false.
    bool fail(int32_t code, const std::string& detail = {});
    // The same with the whole error text given.
    bool failWithText(int32_t code, std::string text);
    // The same with the reason the server gave for a call that failed.
    bool failOnServer(int32_t code, const std::string& reason);
    void refuseReadOnly() { fail(ReadOnlyProperty); }

    // Clears, then hands the picture out in BlobType (see Image).
    core::ImageBytes handOut(const std::string& picture);
    // Clears, then the picture object of the image text.
    platform::gui::Picture pictureObject(const std::string& picture);
    // Clears, then the number or text of the key in the picture's
    // description, asking the server first when the store is empty.
    int32_t infoNumber(clsMemMan& store, const std::string& picture, std::string_view key);
    std::string infoText(clsMemMan& store, const std::string& picture, std::string_view key);
    static void forget(clsMemMan& store) { store.Columns(1); }

    // The fetched text into the picture, as BMP when asked; error 210 and the
    // picture emptied when the fetch fails (its text the fetch's reason) or
    // the conversion does (with the server's reason).
    bool takeFetched(platform::Outcome<std::string> fetched, std::string& picture, bool asBitmap);
    bool loadFile(const std::string& path, std::string& picture);
    bool save(const std::string& picture, const std::string& path);

    // A new output picture; its description is asked again.
    void replaceOutput(std::string picture);
    // The server's answer as the output picture; a failure empties the
    // output picture instead and is error 30.
    bool takeOutput(platform::Outcome<std::string> result);
    // The font that captions are drawn in (made when none is set).
    const QFont& captionFont();

    core::ImageServer server_;
    std::string image_;
    std::string output_;
    clsMemMan imageInfo_;
    clsMemMan outputInfo_;
    std::string caption_;
    int32_t fontColor_;
    int32_t captionShadowDirection_ = 4;
    uint8_t captionShadowOffset_;
    int32_t captionShadowColor_;

private:
    clsImageTypes& types();
    std::string serverDetail(const std::string& reason) const;

    Defaults defaults_;
    int32_t error_ = 0;
    std::string errorText_;
    int32_t blobType_;
    int32_t compressionType_ = 0;
    uint8_t quality_ = 85;
    std::shared_ptr<QFont> font_;
    std::optional<clsImageTypes> types_;
};

} // namespace imaging
