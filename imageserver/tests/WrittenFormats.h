#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Every format the server writes (the coders its policy lets run that have a
// writer here), and how its pictures come back, but those whose writers
// refuse every picture here (JPT, SVG, MSVG, MVG, INLINE, DATA), MPC,
// which is two files and so no image data, G4 and GROUP4, which carry no
// size and so cannot be read back, and FAX and G3, whose reader takes every
// page as 2592 pixels wide.
namespace lumexatest {

struct WrittenFormat {
    const char* name;
    // Its bytes say what they are: the server reads them as image data;
    // others it reads from a file by its extension.
    bool signature = true;
    // Each pixel comes back in 8 bits of red, green and blue; not in lossy,
    // palette (colours reduced), two-colour or grey formats, nor FITS (whose
    // colours come back changed at any size).
    bool pixels = true;
    // What a refusal of a picture of some sizes or contents says; any other
    // refusal is a fault.
    const char* refusal = "";
    // The colours of partly see-through pixels come back as they were; not
    // in PSD, at any size.
    bool seeThroughColours = true;
    // The sizes that are refused (with `refusal`); where none are named, some
    // contents may be.
    bool (*refusedSize)(size_t width, size_t height) = nullptr;
    // Another name of a format listed before it, written by the same writer
    // with the same settings.
    bool alias = false;
};

std::span<const WrittenFormat> writtenFormats();
// The same, one name for each writer and its settings.
std::vector<WrittenFormat> formatsOfTheirOwn();
const WrittenFormat& writtenFormat(std::string_view name);

void PrintTo(const WrittenFormat& format, std::ostream* out);

using Size = std::pair<size_t, size_t>;
std::string sizeName(Size size);

// The size a format gives back: PCD's is fixed, turned to lie as the
// picture does.
Size writtenSize(const WrittenFormat& format, Size size);

// A file in `folder` named `stem` with the format's extension.
std::string fileFor(const WrittenFormat& format, const std::filesystem::path& folder, const std::string& stem);

// The picture the server reads back from `written`, as PNG: from the bytes
// themselves where they carry a signature, else from a file in `folder`
// named for the format.
std::string readBackAsPng(const WrittenFormat& format, const std::string& written,
                          const std::filesystem::path& folder);

} // namespace lumexatest
