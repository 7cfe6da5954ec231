#pragma once

#include "core/model/clsMemMan.h"
#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "platform/gui/DrawSurface.h"
#include "platform/gui/Picture.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Conversions between the three forms of a picture: the picture object, the
// bytes of an image file, and image text (the same bytes in a text, one
// character per byte, as images cross to and from the image server).
namespace modImgUtils {

using ByteArray = std::vector<uint8_t>;

ByteArray StringToBytes(const std::string& imageText);
std::string BytesToString(const ByteArray& bytes);

// The image file bytes of the picture's saved form (its stream header
// dropped). Failures of the picture reach the caller as RunTimeError.
void PictureToBytes(const platform::gui::Picture& picture, ByteArray& bytes);
// A new picture read from an image file's bytes. RunTimeError InvalidPicture
// (481) when the bytes are no image or there are none.
platform::gui::Picture BytesToPicture(const ByteArray& bytes);
platform::gui::Picture BytesToPicture(std::string_view bytes);
// The same, taking the image text over, read as a step of a job: a camera's
// photo takes a while to decode, so a cancel stops it part-way
// (JobCancelled).
platform::gui::Picture BytesToPicture(modMain::JobSteps& steps, std::string imageText);
// A new picture made from the picture's saved form alone.
platform::gui::Picture ClonePicture(const platform::gui::Picture& picture);
// The picture's image file as image text (see Picture::fileBytes), made as
// a step of a job: a camera's photo takes a while, so a cancel stops it
// part-way (JobCancelled).
std::string PictureFileOf(modMain::JobSteps& steps, const platform::gui::Picture& picture);
// The image's PNG file (8-bit samples, RGB, or RGBA for an image with an
// alpha channel), deflated a band of rows at a time as libpng does by
// default (adaptive filters, zlib's level 6), so that the work can stop
// part-way: nothing once `stopped` answers true, which is asked before each
// band. The empty text for the null image.
std::optional<std::string> PngFileOf(const QImage& image, const std::function<bool()>& stopped);
// The same as a step of a job: a large picture takes seconds to deflate, so
// a cancel stops it part-way (JobCancelled).
std::string PngFileOf(modMain::JobSteps& steps, const platform::gui::Picture& picture);
// A new picture of the image text's pixels alone (Picture::pixelsOf), read
// as a step of a job: a camera's photo, as the BMP the image server gives,
// takes a while, so a cancel stops it part-way (JobCancelled). RunTimeError
// InvalidPicture (481) when the text is no image.
platform::gui::Picture PicturePixelsOf(modMain::JobSteps& steps, std::string_view imageText);
// The width and height a BMP's header gives (its rows stored either way up),
// read without the pixels: the server's description of a large picture
// measures every pixel, partly with no stop. Nothing for text that is no
// BMP or gives no positive size.
std::optional<QSize> BitmapSize(std::string_view bitmap);

// A new picture of the surface's pixels from its top-left corner. A width or
// height of 0 is first set to the surface's inner size in pixels, and the
// caller's variable receives it; others are used as given. Never fails to
// the caller: no picture when the size is not positive or the bitmap cannot
// be made. Pixels beyond the surface come black.
std::optional<platform::gui::Picture> CapturePicture(const platform::gui::DrawSurface& surface, int32_t& width,
                                                     int32_t& height);

// Refills the one-column store with the image server's description of the
// image ("imh10"): one entry per "key=value" item, a later key replacing an
// earlier one. The store stays empty when the server describes nothing or
// fails.
void GetImageInfo(const std::string& imageText, clsMemMan& store, core::ImageServer server = core::ImageServer());

// The text of an image object's error code ("" for an unknown code),
// followed by " ( ", the trimmed detail and ")" when the detail is not empty.
std::string ImageErrorText(int32_t code, const std::string& detail);

// The text after the last "." of the path, lower-cased and trimmed; "" when
// there is no ".". Folder separators do not stop the search.
std::string GetImageExtension(const std::string& path);

} // namespace modImgUtils
