#include "imageserver/ImagingSetup.h"

#include "imageserver/PixelMemory.h"
#include "imageserver/PrivateFolder.h"
#include "imageserver/ReaderGuard.h"

#include <Magick++.h>
#include <iostream>
#include <mutex>
#include <string>

namespace lumexa {

namespace {

// Only the coders of the image types the program names (and their aliases)
// may run, plus the few ImageMagick reads internally: XC for pictures of one
// colour, STEGANO for hidden pictures, MVG for the SVG renderer's own
// drawing, INLINE and DATA for pictures embedded in SVG ("data:"
// addresses). Everything else is refused, in nested reads too: TEXT (which
// aborts the process), EPHEMERAL (which deletes the file it reads), MSL,
// URL, HTTP, FTP, FILE and the like, which read other files, run scripts or
// reach the network. Of those allowed, each reads only the picture it is
// given but for these, held by ReaderGuard.h: SVG, whose drawings name other
// pictures (SVG files may; SVG given as image data may name only "data:"
// addresses), MVG (read only as the SVG renderer's drawing) and the coders
// such a drawing names. STEGANO reads the file it is named with, which only
// the server's own hidden-picture method names (file names with a format
// prefix are refused); MPC reads the pixel file beside its own, and never
// from image data (its bytes carry no signature); PICT, DCM and WMF decode
// the pictures embedded in them from memory or from the library's own
// temporary files.
constexpr const char* kCoders[] = {
    "BMP",  "BMP2",  "BMP3", "DIB",   "CUR",    "ICO",    "ICON",  "DCM",   "DCX",   "PCX",   "DPX",   "FAX",
    "G3",   "G4",    "FITS", "FTS",   "GIF",    "GIF87",  "JBIG",  "JBG",   "BIE",   "JP2",   "J2C",   "J2K",
    "JPC",  "JPT",   "JPM",  "JPEG",  "JPG",    "JPE",    "PJPEG", "MIFF",  "MNG",   "JNG",   "MPC",   "MTV",
    "OTB",  "PBM",   "PGM",  "PPM",   "PNM",    "PAM",    "PCD",   "PCDS",  "PDB",   "PICT",  "PCT",   "PIX",
    "PNG",  "PNG00", "PNG8", "PNG24", "PNG32",  "PNG48",  "PNG64", "PSD",   "PSB",   "PTIF",  "RLA",   "RLE",
    "SGI",  "SUN",   "RAS",  "SVG",   "MSVG",   "MVG",    "TGA",   "ICB",   "VDA",   "VST",   "TIFF",  "TIF",
    "TIFF64", "GROUP4", "TIM", "VICAR", "VIFF", "XV",     "WBMP",  "WMF",   "XBM",   "XPM",   "PM",    "XWD",
    "XC",   "STEGANO", "INLINE", "DATA"};

// No external program (delegate) ever runs, and no file name may open a
// pipe or name a list of files. No single allocation may exceed the memory
// limit (a chunk length in a damaged PNG would otherwise ask for gigabytes;
// the largest encoding in memory still fits). Readers follow symbolic
// links, as the writers do: this ImageMagick refuses to once any rule of
// the system domain is set, unless a later one says so.
constexpr const char* kPolicyRules = R"(
  <policy domain="delegate" rights="none" pattern="*"/>
  <policy domain="path" rights="none" pattern="@*"/>
  <policy domain="path" rights="none" pattern="|*"/>
  <policy domain="system" name="max-memory-request" value="%MOST%"/>
  <policy domain="system" rights="read" pattern="follow"/>
)";

std::string xmlAttributeText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Pictures that do not fit in memory spill into files; the user's pixels
// stay in a folder only the user can enter, and go with it.
std::filesystem::path temporaryParent() {
    std::error_code error;
    std::filesystem::path parent = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : parent;
}

PrivateFolder& temporaryFolder() {
    static PrivateFolder folder(temporaryParent());
    return folder;
}

// The policy, with ImageMagick's temporary files in the private folder
// (without one, they go to the user's temporary folder).
std::string policy() {
    std::string coders;
    for (const char* coder : kCoders)
        coders += std::string(coders.empty() ? "" : ",") + coder;
    std::string rules = kPolicyRules;
    rules.replace(rules.find("%MOST%"), 6, std::to_string(kMaxMemory));
    std::string text = "<policymap>\n  <policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>\n"
                       "  <policy domain=\"coder\" rights=\"read|write\" pattern=\"{" +
                       coders + "}\"/>" + rules;
    const std::filesystem::path& folder = temporaryFolder().path();
    if (!folder.empty())
        text += "  <policy domain=\"resource\" name=\"temporary-path\" value=\"" + xmlAttributeText(folder.string()) +
                "\"/>\n";
    return text + "</policymap>";
}

void setUp() {
    Magick::InitializeMagick(nullptr);
    keepPixelsInLargePages();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    if (MagickCore::SetMagickSecurityPolicy(policy().c_str(), exception) == MagickCore::MagickFalse)
        std::cerr << "Lumexa: the ImageMagick security policy could not be set\n";
    MagickCore::DestroyExceptionInfo(exception);
    guardReaders(kCoders, temporaryFolder().path());
    Magick::ResourceLimits::width(kMaxWidth);
    Magick::ResourceLimits::height(kMaxHeight);
    // A picture of more pixels than this never goes on the heap.
    Magick::ResourceLimits::area(kMaxPixels);
    Magick::ResourceLimits::memory(kMaxMemory);
    Magick::ResourceLimits::map(kMaxMap);
    Magick::ResourceLimits::disk(kMaxDisk);
    // The time limit stays unset: exceeding it ends the whole process.
    Magick::ResourceLimits::listLength(kMaxFrames);
}

} // namespace

void setUpImaging() {
    static std::once_flag once;
    std::call_once(once, setUp);
}

} // namespace lumexa
