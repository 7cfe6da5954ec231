#pragma once

#include "imaging/ImageObject.h"

#include <cstdint>
#include <string>

// Marks pictures: lays a watermark picture over a cover picture, with an
// optional caption printed on the cover first (Watermark); makes a picture
// of a text (CreateTextWatermark); hides a picture file in another and takes
// it out again (Stegano, ExtractStegano); reads and compares the pixel
// signatures of picture files. The server's detail reaches ErrorText as it
// is. See imaging::ImageObject for the pictures, their information,
// loading, saving and errors; here the watermark picture joins them.
class clsZbimageMark : public imaging::ImageObject {
public:
    explicit clsZbimageMark(core::ImageServer server = core::ImageServer());

    // Prints the caption without background (else on CaptionBackColor).
    bool CaptionTransparent = true;

    // The watermark picture, stored as it is; the empty text removes it.
    core::ImageBytes WatermarkImage();
    void setWatermarkImage(const std::string& imageText);
    int32_t WatermarkImageWidth();
    int32_t WatermarkImageHeight();
    int32_t WatermarkImageDepth();
    int32_t WatermarkImageColors();
    std::string WatermarkImageType();
    // The length of what WatermarkImage hands out.
    int32_t WatermarkImageSize();
    // Assigning the width or height does nothing at all; the other
    // information reports error 110.
    void setWatermarkImageWidth(int32_t) {}
    void setWatermarkImageHeight(int32_t) {}
    void setWatermarkImageDepth(int32_t) { refuseReadOnly(); }
    void setWatermarkImageColors(int32_t) { refuseReadOnly(); }
    void setWatermarkImageType(const std::string&) { refuseReadOnly(); }
    void setWatermarkImageSize(int32_t) { refuseReadOnly(); }
    platform::gui::Picture WatermarkPicture();
    // The empty picture removes the watermark picture, without error.
    void setWatermarkPicture(const platform::gui::Picture& picture);

    // The watermark picture from an FTP or web server, stored as fetched;
    // error 210, the watermark picture emptied, when the fetch fails.
    bool LoadWatermarkImageByFTP(const std::string& Server, const std::string& Path, const std::string& User,
                                 const std::string& Password, int32_t Port);
    bool LoadWatermarkImageByHTTP(const std::string& Server, const std::string& URL, int32_t Port);
    // From a file, as BMP; as LoadImage.
    bool LoadWatermarkImage(const std::string& ImagePath);

    int32_t CaptionBackColor();
    void setCaptionBackColor(int32_t color);
    // Percent; assignments take 1..100 (the field starts at 0).
    uint8_t WatermarkTransparency();
    void setWatermarkTransparency(uint8_t value);
    // 0..5: "Liquid", "Layer", "Shading", "Ghost", "Inverse ghost", "Stamp".
    int32_t WatermarkType();
    void setWatermarkType(int32_t value);
    // The watermark's top-left corner on the cover; any value.
    int16_t WatermarkXoffset();
    void setWatermarkXoffset(int16_t value);
    int16_t WatermarkYoffset();
    void setWatermarkYoffset(int16_t value);
    // The caption's top-left corner on the cover; 0 or more.
    int16_t CaptionXoffset();
    void setCaptionXoffset(int16_t value);
    int16_t CaptionYoffset();
    void setCaptionYoffset(int16_t value);

    // The cover, with the caption printed on it when there is one, and the
    // watermark picture (when there is one) laid over it at its offset by
    // WatermarkType with WatermarkTransparency. Error 100 without a cover,
    // 30 when the server fails (the output picture emptied).
    bool Watermark();
    // A picture of the text in FontColor on CaptionBackColor, one pixel
    // larger than the text on every side. Error 30 with "(number)
    // description" when drawing it fails.
    bool CreateTextWatermark(const std::string& Caption);
    // Hides the picture of SteganoPath in that of ImagePath, written to
    // ResultPath. Error 100 for an empty path, 30 when the server fails.
    bool Stegano(const std::string& ImagePath, const std::string& SteganoPath, const std::string& ResultPath);
    // Writes the hidden picture of Width x Height in ImagePath to
    // ResultPath. Error 100, before any server call, for an empty path, a
    // size below 1 or a quality outside 1..100; 30 when the server fails.
    bool ExtractStegano(int16_t Width, int16_t Height, const std::string& ImagePath, const std::string& ResultPath,
                        uint8_t Quality);
    // The signature of the file's pixels; "" on failure (100 for an empty
    // path, 30 when the server fails).
    std::string ExtractSignature(const std::string& ImagePath);
    // Whether both files have the same pixel signature; a file without one
    // (a failure, reported as ExtractSignature does) equals nothing.
    bool CompareImages(const std::string& FirstImagePath, const std::string& SecondImagePath);

private:
    // The cover with the caption printed on it.
    std::string captionedCover();

    std::string watermarkImage_;
    clsMemMan watermarkInfo_;
    int32_t captionBackColor_;
    uint8_t watermarkTransparency_ = 0;
    int32_t watermarkType_ = 0;
    int16_t watermarkXoffset_ = 0;
    int16_t watermarkYoffset_ = 0;
    int16_t captionXoffset_ = 0;
    int16_t captionYoffset_ = 0;
};
