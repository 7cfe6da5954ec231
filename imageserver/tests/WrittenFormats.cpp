/*
 * Keeps one constant table of image formats, with what a picture may lose or be refused for in
 * each, and the helpers that turn a row into a check. A test takes all rows, one row for each
 * writer, or a row by name, then passes it on: fileFor gives a path to write to, readBackAsPng
 * brings the written bytes back through the server, and writtenSize says what size to expect. The
 * helpers keep no state between calls; only readBackAsPng touches the disk, and only for formats
 * without a signature.
 */
#include "imageserver/tests/WrittenFormats.h"

#include "imageserver/tests/LumexaFixture.h"
#include "testsupport/TempDir.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

namespace lumexatest {

namespace {

// Fitted into 768x512, a side would keep less than 2 pixels.
bool tooThinForPcd(size_t width, size_t height) { return std::min(width, height) < 2; }
// Only the width counts: 16x2 passes and 7x1 is refused. The height is taken, unnamed, to fit the
// type of `refusedSize`.
bool notRowsOf16(size_t width, size_t) { return width % 16 != 0; }

// Fields left out take the defaults in the header, and those given must keep the order of
// declaration there. Names also become test names, so they must be unique and made of letters and
// digits. PICT and PCT have a refusal but no refused sizes, as theirs may depend on the contents.
const WrittenFormat kFormats[] = {
    {.name = "BMP"},
    {.name = "BMP2"},
    {.name = "BMP3"},
    {.name = "DIB"},
    {.name = "CUR", .signature = false},
    {.name = "ICO", .signature = false},
    {.name = "ICON", .signature = false, .alias = true},
    {.name = "DCX"},
    {.name = "PCX"},
    {.name = "DPX"},
    {.name = "FITS", .pixels = false},
    {.name = "FTS", .pixels = false, .alias = true},
    {.name = "GIF", .pixels = false},
    {.name = "GIF87", .pixels = false},
    {.name = "JBIG", .signature = false, .pixels = false},
    {.name = "JBG", .signature = false, .pixels = false, .alias = true},
    {.name = "BIE", .signature = false, .pixels = false, .alias = true},
    {.name = "JP2", .pixels = false},
    {.name = "J2C", .pixels = false},
    {.name = "J2K", .pixels = false, .alias = true},
    {.name = "JPC", .pixels = false, .alias = true},
    {.name = "JPM", .pixels = false, .alias = true},
    {.name = "JPEG", .pixels = false},
    {.name = "JPG", .pixels = false, .alias = true},
    {.name = "JPE", .pixels = false, .alias = true},
    {.name = "PJPEG", .pixels = false},
    {.name = "JNG", .pixels = false},
    {.name = "MIFF"},
    {.name = "MNG"},
    {.name = "MTV", .signature = false},
    {.name = "OTB", .signature = false, .pixels = false},
    {.name = "PBM", .pixels = false},
    {.name = "PGM", .pixels = false},
    {.name = "PPM"},
    {.name = "PNM"},
    {.name = "PAM"},
    {.name = "PCD", .pixels = false, .refusal = "too thin for PCD", .refusedSize = tooThinForPcd},
    {.name = "PCDS", .pixels = false, .refusal = "too thin for PCD", .refusedSize = tooThinForPcd},
    {.name = "PDB", .pixels = false, .refusal = "cannot be written as PDB", .refusedSize = notRowsOf16},
    {.name = "PICT", .refusal = "cannot be written as PICT"},
    {.name = "PCT", .refusal = "cannot be written as PCT", .alias = true},
    {.name = "PNG"},
    {.name = "PNG00"},
    {.name = "PNG8", .pixels = false},
    {.name = "PNG24"},
    {.name = "PNG32"},
    {.name = "PNG48"},
    {.name = "PNG64"},
    {.name = "PSD", .seeThroughColours = false},
    {.name = "PSB", .seeThroughColours = false},
    {.name = "PTIF"},
    {.name = "SGI"},
    {.name = "SUN"},
    {.name = "RAS", .alias = true},
    {.name = "TGA", .signature = false},
    {.name = "ICB", .signature = false, .alias = true},
    {.name = "VDA", .signature = false, .alias = true},
    {.name = "VST", .signature = false, .alias = true},
    {.name = "TIFF"},
    {.name = "TIF", .alias = true},
    {.name = "TIFF64"},
    {.name = "VICAR", .pixels = false},
    {.name = "VIFF"},
    {.name = "XV", .alias = true},
    {.name = "WBMP", .signature = false, .pixels = false},
    {.name = "XBM", .pixels = false},
    {.name = "XPM", .pixels = false},
    {.name = "PM", .pixels = false, .alias = true},
    {.name = "XWD", .signature = false},
};

} // namespace

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const WrittenFormat> writtenFormats() { return kFormats; }

std::vector<WrittenFormat> formatsOfTheirOwn() {
    std::vector<WrittenFormat> own;
    std::copy_if(std::begin(kFormats), std::end(kFormats), std::back_inserter(own),
                 [](const WrittenFormat& format) { return !format.alias; });
    return own;
}

// The match is exact and minds case: "PSD" is found, "psd" throws. The reference is into the
// static table, so callers may keep it.
const WrittenFormat& writtenFormat(std::string_view name) {
    for (const WrittenFormat& format : kFormats)
        if (name == format.name)
            return format;
    throw std::invalid_argument("not a written format: " + std::string(name));
}

// GoogleTest finds this by the namespace of its argument, so it must stay in lumexatest; without
// it, failures would show the raw bytes of the row.
void PrintTo(const WrittenFormat& format, std::ostream* out) { *out << format.name; }

std::string sizeName(Size size) { return std::to_string(size.first) + "x" + std::to_string(size.second); }

Size writtenSize(const WrittenFormat& format, Size size) {
    // The prefix takes in both PCD and PCDS. A square picture counts as lying: 4x4 gives 768x512,
    // while 6x8 gives 512x768.
    if (std::string_view(format.name).starts_with("PCD"))
        return size.first >= size.second ? Size{768, 512} : Size{512, 768};
    return size;
}

std::string fileFor(const WrittenFormat& format, const std::filesystem::path& folder, const std::string& stem) {
    std::string extension = format.name;
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (folder / (stem + "." + extension)).string();
}

std::string readBackAsPng(const WrittenFormat& format, const std::string& written,
                          const std::filesystem::path& folder) {
    if (format.signature)
        return call("imh07", {100, length(written), std::string_view("PNG"), sv(written)});
    // The stem "read" keeps this file apart from the "written" one that tests put in the same
    // folder. An error from the server is returned like a picture, so callers must check for it.
    const std::string path = fileFor(format, folder, "read");
    testsupport::writeFile(path, written);
    return call("imh01", {sv(path), std::string_view("PNG")});
}

} // namespace lumexatest
