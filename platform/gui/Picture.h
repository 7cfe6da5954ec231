#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::gui {

// The program's picture object: a bitmap, with its size also in HIMETRIC
// (hundredths of a millimetre) as pictures report it. A picture that holds
// no image is "empty" (the platform's picture with handle 0).
//
// Its saved form is the 8-byte stream header (the tag bytes "l" "t" 0 0 and
// the count of bytes that follow, both little-endian 32-bit) followed by the
// bytes of an image file. A picture loaded from a file's bytes keeps those
// bytes and saves them back unchanged until its image is changed (unless it
// was read for its pixels alone); otherwise it saves itself as a BMP file.
//
// Copies are cheap: the image is shared until one of them changes it.
class Picture {
public:
    static constexpr uint32_t StreamTag = 0x746C;
    static constexpr size_t StreamHeaderSize = 8;

    Picture() = default;
    explicit Picture(QImage image);

    // Reads an image file's bytes (BMP, PNG, JPEG, GIF, ICO, ... as far as
    // the installed image readers go). RunTimeError InvalidPicture (481)
    // when the bytes are no image.
    static Picture fromFileBytes(std::string_view bytes);
    // The same, taking the bytes over rather than copying them, read as
    // pixelsOf(bytes, stopped) reads them, so that the work can stop
    // part-way: nothing once `stopped` answers true.
    static std::optional<Picture> fromFileBytes(std::string bytes, const std::function<bool()>& stopped);
    // Reads the bytes as fromFileBytes(bytes) does, keeping them where they
    // are (keeper holds them) rather than copying them.
    static Picture fromFileBytes(std::shared_ptr<const void> keeper, std::string_view bytes);
    // Reads an image file's bytes as fromFileBytes does but keeps the pixels
    // alone, for a picture whose file is never handed on: it hands itself
    // out as a BMP file, as a drawn picture does.
    static Picture pixelsOf(std::string_view bytes);
    // The same picture, read so that the work can stop part-way: nothing
    // once `stopped` answers true. A BMP of 24-bit pixels without
    // compression (as the image server writes a photo) is read a band of
    // rows at a time; other files by Qt's readers, `stopped` asked each time
    // a reader takes in more of the file (a few kilobytes), which makes it
    // give up.
    static std::optional<Picture> pixelsOf(std::string_view bytes, const std::function<bool()>& stopped);
    // Reads the saved form: header, then the image file. The header's count
    // must fit in the bytes given; extra bytes after it are ignored. A count
    // of 0 gives the empty picture. RunTimeError InvalidPicture otherwise.
    static Picture load(std::string_view stream);

    bool isEmpty() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    // For drawing into the picture; forgets the file bytes it was loaded from.
    QImage& mutableImage();

    int widthPixels() const { return image_.width(); }
    int heightPixels() const { return image_.height(); }
    // Size in HIMETRIC through the screen's twips per pixel (1440 twips and
    // 2540 HIMETRIC to the inch), rounded half to even.
    int32_t widthHimetric() const;
    int32_t heightHimetric() const;

    // The image file's bytes: those it was loaded from, or a BMP file. Empty
    // for the empty picture.
    std::string fileBytes() const;
    // The same bytes made so that the work can stop part-way: nothing once
    // `stopped` answers true. A picture's BMP of more than 8 bits a pixel is
    // made a band of rows at a time (a camera's photo takes a while), and
    // the file a picture was loaded from is copied a piece at a time; a BMP
    // with a colour table (8 bits a pixel or fewer) is made whole.
    std::optional<std::string> fileBytes(const std::function<bool()>& stopped) const;
    // Header and image file.
    std::string save() const;

private:
    QImage image_;
    // The file the picture was loaded from (none: it has no such file),
    // shared by the copies, as the image is: a document's thousands of
    // pictures are copied with it whole.
    std::shared_ptr<const void> fileKeeper_;
    std::string_view originalFile_;
};

// The program's factor from HIMETRIC to twips (1440 / 2540, rounded).
inline constexpr double HimetricToTwips = 0.56692916;

} // namespace platform::gui
