#pragma once

#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <string>
#include <string_view>

// Image files of every type the image type table names, loaded into image
// text or a picture and saved from them, through the image server.
//
// The type of a path comes from its extension (an unknown one counts as
// read-only). The "Windows types" BMP, DIB, ICO, CUR, EMF and WMF bypass the
// server: the picture object reads them (BMP and DIB, ICO and CUR where Qt's
// icon reader is installed); what it cannot draw, the server reads as a
// bitmap, except EMF, which nothing here reads, so it is refused with an
// failure naming the type. Saving to a Windows type always writes bitmap
// content, whatever the extension. DICOM files ("dcm") are first turned into
// a bitmap by the external converter (ConvertImage).
//
// Each answers with an outcome: the value, or failed with the reason (or
// cancelled, where a job's server stopped a call).
namespace modImgFetch {

// The file as image text: for a Windows type in its own form, else from the
// server, re-encoded in the format when one is given. An empty format of a
// read-only or unknown type becomes "BMP" (the caller's variable receives
// it). The empty text when a Windows-type file cannot be read at all.
platform::Outcome<std::string> LoadImageFile(const std::string& path, std::string& format,
                                             core::ImageServer server = core::ImageServer());

// Writes the image text to the path in the type of its extension. TIFF
// compression (2 or more) applies to paths ending in TIF or TIFF. Fails
// with the server's reason, or the reason a local step failed.
platform::Outcome<> SaveImageFile(const std::string& imageText, const std::string& path, uint8_t quality,
                                  int32_t compression, core::ImageServer server = core::ImageServer());
// The same as a step of a job, whose stop a camera's photo is answered
// within: the server's calls stop part-way when it watches the job (its
// JobSteps::Server), and a Windows type's bitmap is checked a band of rows
// at a time and written a piece at a time, the stop asked between them and
// before the file replaces the old one (JobCancelled, the old file whole).
platform::Outcome<> SaveImageFile(modMain::JobSteps& steps, const std::string& imageText, const std::string& path,
                                  uint8_t quality, int32_t compression, core::ImageServer server);

} // namespace modImgFetch

namespace modImgUtils {

// The file as a picture: server types arrive as a bitmap, Windows types in
// their own form. Raises InvalidPicture (481) when nothing usable loaded.
platform::gui::Picture LoadPictureFile(const std::string& path, core::ImageServer server = core::ImageServer());

// Writes the picture to the path in the type of its extension (for a Windows
// type the picture's own form: an icon stays an icon, anything else is
// written as a bitmap). False when any step fails.
bool SavePictureFile(const platform::gui::Picture& picture, const std::string& path, uint8_t quality,
                     int32_t compression, core::ImageServer server = core::ImageServer());

// The image text in another type (a type name of the table). Compression (2
// or more) applies to the format "TIFF" only, not "TIF". A caller that only
// reads the result asks for core::ImageBytes, which takes the server's
// buffer over instead of copying a photo's bytes into fresh memory.
template <typename Result = std::string>
platform::Outcome<Result> ConvertImageData(std::string_view imageText, uint8_t quality, const std::string& format,
                                           int32_t compression, core::ImageServer server = core::ImageServer());
// The same with the image text handed over (core::ImageBytes(std::move(text))):
// the server lets it go once decoded, so a caller that made it for the
// conversion does not hold a photo's bytes through the encoding.
template <typename Result = std::string>
platform::Outcome<Result> ConvertImageData(core::ImageBytes imageText, uint8_t quality, const std::string& format,
                                           int32_t compression, core::ImageServer server = core::ImageServer());

// The picture's image file (Picture::fileBytes) in another type, as
// ConvertImageData converts it: the file's bytes are made for the call alone
// and handed over, the result taken over. Failures of the picture reach the
// caller as RunTimeError.
platform::Outcome<core::ImageBytes> ConvertPictureData(const platform::gui::Picture& picture, uint8_t quality,
                                                       const std::string& format, int32_t compression,
                                                       core::ImageServer server = core::ImageServer());

// How long the external converter may run before it is ended.
inline constexpr int32_t ConverterTimeoutMs = 120000;

// Converts the file by the external converter "convert.exe" of the program
// folder into a new file of the format (a type name of the table), which
// lies alone in a private temporary folder; the caller removes both with
// DeleteConvertedImage. The source's type comes from its extension. Never
// raises: a failure is a failed outcome with its reason, and leaves nothing
// behind. A converter still running after timeoutMs is ended.
platform::Outcome<std::string> ConvertImage(const std::string& source, const std::string& format,
                                            int32_t timeoutMs = ConverterTimeoutMs);
// Removes a file that ConvertImage made, and its folder.
void DeleteConvertedImage(const std::string& converted);

} // namespace modImgUtils
