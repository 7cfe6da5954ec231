#include "core/services/modImgFiles.h"

#include "core/model/clsImageTypes.h"
#include "core/services/modImgUtils.h"
#include "platform/Files.h"
#include "platform/RunTimeError.h"

#include <cctype>
#include <functional>
#include <string_view>
#include <utility>

using platform::gui::Picture;

namespace {

// The type of a path: its extension's index in the type table, or -1.
int32_t typeOfPath(clsImageTypes& types, const std::string& path) {
    return types.NameType(modImgUtils::GetImageExtension(path));
}

bool isTiffPath(const std::string& path) {
    const std::string extension = modImgUtils::GetImageExtension(path);
    return extension == "tif" || extension == "tiff";
}

// EMF is the Windows type that neither the picture object nor the image
// server can read here.
bool unreadableWindowsType(const std::string& typeName) { return typeName == "EMF"; }

// A Windows-type file: as the picture object reads it, else as the server
// reads it into a bitmap. The empty text when the file cannot be read.
platform::Outcome<std::string> loadWindowsType(const std::string& path, const std::string& typeName,
                                               core::ImageServer& server) {
    const auto bytes = platform::readWholeFile(path);
    if (!bytes)
        return platform::Outcome<std::string>::Done({});
    try {
        const Picture picture = Picture::fromFileBytes(*bytes);
        modImgUtils::ByteArray saved;
        modImgUtils::PictureToBytes(picture, saved);
        return platform::Outcome<std::string>::Done(modImgUtils::BytesToString(saved));
    } catch (const RunTimeError&) {
        // Not a picture the picture object can draw.
    }
    if (unreadableWindowsType(typeName))
        return platform::Outcome<std::string>::Failed(typeName + " pictures cannot be read here: " + path);
    return server.readFile(path, "BMP");
}

// What a Windows-type path receives for the picture: icons and bitmaps as
// they are, anything else as a bitmap.
std::string windowsForm(const Picture& picture) {
    const std::string bytes = picture.fileBytes();
    const bool bitmap = bytes.starts_with("BM");
    const bool icon = bytes.starts_with(std::string("\0\0\1\0", 4)) || bytes.starts_with(std::string("\0\0\2\0", 4));
    return bitmap || icon ? bytes : Picture(picture.image()).fileBytes();
}

platform::Outcome<> saveThroughServer(core::ImageServer& server, const std::string& path, const std::string& data,
                                      uint8_t quality, int32_t compression) {
    const int32_t c = isTiffPath(path) ? compression : 0;
    return c < 2 ? server.writeFile(path, data, quality) : server.writeFileCompressed(path, data, quality, c);
}

// The most of a Windows type's bitmap written between two asks whether to
// stop.
constexpr size_t SavedPieceBytes = size_t{4} << 20;

// SaveImageFile, asking `stopped` as it goes where the server does not:
// cancelled once it answers true.
platform::Outcome<> saveImage(const std::string& imageText, const std::string& path, uint8_t quality,
                              int32_t compression, core::ImageServer& server, const std::function<bool()>& stopped) {
    clsImageTypes types;
    if (!types.UseWindows(typeOfPath(types, path)))
        return saveThroughServer(server, path, imageText, quality, compression);

    const platform::Outcome<core::ImageBytes> taken = server.convert<core::ImageBytes>(100, "BMP", imageText);
    if (!taken)
        return platform::Outcome<>::EndedAs(taken);
    const std::string_view bitmap = taken->bytes();
    // Written as the picture object saves a picture read from it: the
    // bitmap's own bytes, once they are seen to make a picture.
    try {
        if (!Picture::pixelsOf(bitmap, stopped))
            return platform::Outcome<>::Cancelled();
    } catch (const RunTimeError& error) {
        return platform::Outcome<>::Failed("Unable to make a picture of the image: " + error.description());
    }
    platform::AtomicFileWriter file(path);
    for (std::string_view rest = bitmap; !rest.empty();) {
        if (stopped())
            return platform::Outcome<>::Cancelled();
        const std::string_view piece = rest.substr(0, SavedPieceBytes);
        if (!file.write(piece))
            return platform::Outcome<>::Failed("Unable to write " + path + ": " + file.error());
        rest.remove_prefix(piece.size());
    }
    if (stopped())
        return platform::Outcome<>::Cancelled();
    if (!file.commit())
        return platform::Outcome<>::Failed("Unable to write " + path + ": " + file.error());
    return platform::Outcome<>::Done();
}

} // namespace

namespace modImgFetch {

platform::Outcome<std::string> LoadImageFile(const std::string& path, std::string& format, core::ImageServer server) {
    clsImageTypes types;
    const int32_t type = typeOfPath(types, path);
    if (types.UseWindows(type))
        return loadWindowsType(path, types.TypeName(type), server);
    if (format.empty() && types.ReadOnly(type))
        format = "BMP";
    if (modImgUtils::GetImageExtension(path) == "dcm") {
        const platform::Outcome<std::string> converted = modImgUtils::ConvertImage(path, "BMP");
        if (!converted)
            return converted;
        platform::Outcome<std::string> image = server.readFile(*converted, format);
        modImgUtils::DeleteConvertedImage(*converted);
        return image;
    }
    return server.readFile(path, format);
}

platform::Outcome<> SaveImageFile(const std::string& imageText, const std::string& path, uint8_t quality,
                                  int32_t compression, core::ImageServer server) {
    return saveImage(imageText, path, quality, compression, server, [] { return false; });
}

platform::Outcome<> SaveImageFile(modMain::JobSteps& steps, const std::string& imageText, const std::string& path,
                                  uint8_t quality, int32_t compression, core::ImageServer server) {
    platform::Outcome<> result =
        saveImage(imageText, path, quality, compression, server, [&steps] { return steps.Stopping(); });
    // Given up, or a server's call stopped part-way, only once the job is to
    // stop, which ends it here.
    steps.Check();
    return result;
}

} // namespace modImgFetch

namespace modImgUtils {

Picture LoadPictureFile(const std::string& path, core::ImageServer server) {
    std::string format = "BMP";
    const platform::Outcome<std::string> loaded = modImgFetch::LoadImageFile(path, format, server);
    // A failure's reason is no picture either.
    return BytesToPicture(loaded ? *loaded : std::string_view());
}

bool SavePictureFile(const Picture& picture, const std::string& path, uint8_t quality, int32_t compression,
                     core::ImageServer server) {
    if (picture.isEmpty())
        return false;
    try {
        clsImageTypes types;
        if (types.UseWindows(typeOfPath(types, path)))
            return platform::writeFileAtomically(path, windowsForm(picture));
        ByteArray bytes;
        PictureToBytes(picture, bytes);
        return static_cast<bool>(saveThroughServer(server, path, BytesToString(bytes), quality, compression));
    } catch (const RunTimeError&) {
        return false;
    }
}

namespace {

// The compression a conversion asks for: TIFF's alone, from 2 up; 0 for none.
int32_t conversionCompression(const std::string& format, int32_t compression) {
    std::string upper = format;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int32_t c = upper == "TIFF" ? compression : 0;
    return c < 2 ? 0 : c;
}

template <typename Result, typename Text>
platform::Outcome<Result> convertImageData(Text imageText, uint8_t quality, const std::string& format,
                                           int32_t compression, core::ImageServer& server) {
    const int32_t c = conversionCompression(format, compression);
    return c == 0 ? server.convert<Result>(quality, format, std::move(imageText))
                  : server.convertCompressed<Result>(quality, format, std::move(imageText), c);
}

} // namespace

template <typename Result>
platform::Outcome<Result> ConvertImageData(std::string_view imageText, uint8_t quality, const std::string& format,
                                           int32_t compression, core::ImageServer server) {
    return convertImageData<Result>(imageText, quality, format, compression, server);
}

template <typename Result>
platform::Outcome<Result> ConvertImageData(core::ImageBytes imageText, uint8_t quality, const std::string& format,
                                           int32_t compression, core::ImageServer server) {
    return convertImageData<Result>(std::move(imageText), quality, format, compression, server);
}

platform::Outcome<core::ImageBytes> ConvertPictureData(const Picture& picture, uint8_t quality,
                                                       const std::string& format, int32_t compression,
                                                       core::ImageServer server) {
    return ConvertImageData<core::ImageBytes>(core::ImageBytes(picture.fileBytes()), quality, format, compression,
                                              std::move(server));
}

template platform::Outcome<std::string> ConvertImageData(std::string_view, uint8_t, const std::string&, int32_t,
                                                         core::ImageServer);
template platform::Outcome<core::ImageBytes> ConvertImageData(std::string_view, uint8_t, const std::string&, int32_t,
                                                              core::ImageServer);
template platform::Outcome<std::string> ConvertImageData(core::ImageBytes, uint8_t, const std::string&, int32_t,
                                                         core::ImageServer);
template platform::Outcome<core::ImageBytes> ConvertImageData(core::ImageBytes, uint8_t, const std::string&, int32_t,
                                                              core::ImageServer);

} // namespace modImgUtils
