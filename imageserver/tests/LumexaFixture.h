#pragma once

#include "imageserver/tests/PictureFixtures.h"
#include "platform/AutomationClient.h"

#include <Magick++.h>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <vector>

// The image server as the program meets it: the freshly built library,
// copied into a private folder of this test process and registered in the
// process's own registry folder, created by its programmatic identifier and
// called by name.
namespace lumexatest {

struct InstalledServer {
    std::filesystem::path folder;  // the server's folder: relative paths land here
    std::filesystem::path library; // liblumexa.so in that folder
    std::filesystem::path buildBin;
};

const InstalledServer& installedServer();

// The installed server library's exported function of that name.
void* exportedSymbol(const char* name);
template <typename Function>
Function exported(const char* name) {
    return reinterpret_cast<Function>(exportedSymbol(name));
}

// One server object per call, as the program does.
// A result's bytes as the view the server's calls take.
inline std::string_view sv(const std::string& text) { return text; }
std::string call(std::string_view method, std::initializer_list<platform::AutomationValue> arguments);

bool isErrorResult(const std::string& result);

// Fixtures made with Magick++, besides those of PictureFixtures.h.
// Every pixel a different colour, with 16-bit samples that 8 bits cannot hold.
Magick::Image varied(size_t width, size_t height);
// Blocks of 5x5 pixels in a few colours, as a grid design is.
Magick::Image blocks(size_t width, size_t height, size_t colours);
Magick::Image decode(const std::string& bytes);
// Enough of an RGB colour profile's header for ImageMagick to attach it.
Magick::Blob iccProfile(size_t size);
// A pixel of image bytes as 8-bit red, green, blue (read from direct-class
// pixels: Magick++ misreads some palette pictures).
struct Rgb8 {
    int red, green, blue;
    bool operator==(const Rgb8&) const = default;
};
inline constexpr Rgb8 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};
Rgb8 pixelAt(const std::string& bytes, size_t x, size_t y, const std::string& formatHint = "");
// Each channel within `tolerance` of the other's (for filtered results).
bool near(const Rgb8& a, const Rgb8& b, int tolerance);
std::ostream& operator<<(std::ostream& out, const Rgb8& colour);
// Width and height of image bytes.
std::pair<size_t, size_t> sizeOf(const std::string& bytes);
int32_t length(const std::string& bytes);

// Every pixel's red, green and blue at 16 bits, row by row.
std::vector<uint16_t> rgbSamples(const std::string& bytes);
// A picture made from 16-bit red, green and blue samples (row by row).
Magick::Image fromSamples(size_t width, size_t height, const std::vector<uint16_t>& rgb);

// Image bytes read as the server reads them: the first frame, in `format`
// when given, warnings ignored.
Magick::Image readLikeTheServer(const std::string& bytes, const std::string& format = "");
// The picture written as the server writes it, by ImageMagick's own writer:
// its virtual canvas reset, in its own format.
std::string writeLikeTheServer(Magick::Image image);

// A conversion as it was defined, by ImageMagick's own writers: encoded in
// the new format at the quality, read back, and encoded again with the
// library's default settings and the compression, when one is given
// (encoded once at the quality when the format stays).
std::string convertedLikeTheServer(const std::string& source, size_t quality, const std::string& format,
                                   std::optional<MagickCore::CompressionType> compression = std::nullopt);

// The chunks of PNG bytes, type and data, with the data of the chunks that
// tell the time of writing (tIME, and the texts "date:...") left out.
std::vector<std::pair<std::string, std::string>> pngChunks(const std::string& png);

// Image bytes as two encodings of one picture are compared: PNG's chunks
// without those that tell the time of writing (pngChunks), TIFF with the
// bytes that no part of the file holds set to zero (ImageMagick leaves
// there whatever its buffer held), other formats as they are.
std::string comparableEncoding(const std::string& bytes);

// ImageMagick's own converter program, found by its versioned name: the
// reference for what the library does. "" when it is not installed (tests
// then skip and say so).
const std::string& convertProgram();
// Runs it with the arguments; true when it ended with exit code 0.
bool runConvert(const std::vector<std::string>& arguments);

// The files in the server's private temporary folders but their marks.
std::vector<std::filesystem::path> serverTemporaryFiles();

// While it lives, no file of this process may grow past a few kilobytes:
// every write beyond fails as on a full disk (EFBIG; the signal is
// ignored).
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    struct sigaction oldSignal_ {};
};

// Bytes in base64, as "data:" addresses carry them.
std::string base64(const std::string& bytes);

// "key=value|..." as pairs in order.
std::vector<std::pair<std::string, std::string>> infoPairs(const std::string& text);
std::string infoValue(const std::string& text, const std::string& key);

} // namespace lumexatest
