// File and format conversion: imh01, imh02, imh17, imh07, imh18, imh13.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace lumexatest;

namespace {

// The compression is set on the picture before it is encoded, so the returned file carries it. The
// compression tests use such a file to tell a compression kept from the source from one asked for
// in the call.
std::string tiff(MagickCore::CompressionType compression) {
    Magick::Image image = solid(4, 3, "#336699");
    image.compressType(compression);
    return encode(image, "TIFF");
}

// A picture its caller hands over with a call (AutomationHandedOverText):
// the server's release frees it, and the picture records whether that came
// before the call's result.
struct HandedOverPicture {
    // Owned here and emptied by the release, so an empty string after the call means that the
    // picture was let go.
    std::string bytes;
    int released = 0;
    // -1 until the first piece of the result arrives, then the release count at that moment: 1 if
    // the picture was let go first, 0 if it was still held.
    int releasedWhenResultCame = -1;
    std::string result;

    // The argument carries `this` as the pointer its release is called with, so the object must
    // stay where it is and outlive the call. The bytes must be filled in beforehand, since the
    // argument is made from them as they stand.
    platform::AutomationValue argument() {
        return platform::AutomationHandedOverText{bytes, this, [](void* self) {
                                                      auto* picture = static_cast<HandedOverPicture*>(self);
                                                      ++picture->released;
                                                      // Swapping with an empty temporary gives the storage
                                                      // up at once, where clear() would usually keep it
                                                      // allocated.
                                                      std::string().swap(picture->bytes);
                                                  }};
    }
    // Both callbacks of the sink end here. A result may come in several pieces, which are joined
    // in order; a null pointer adds nothing but still counts as the result having come.
    void resultComes(const char* bytes, uint64_t length) {
        // Only the first piece sets the count; a release between two pieces must not pass for one
        // that came before the result.
        if (releasedWhenResultCame < 0)
            releasedWhenResultCame = released;
        if (bytes)
            result.append(bytes, static_cast<size_t>(length));
    }
};

// The call through the library's own interface, its result into `picture`.
void callHandingOver(std::string_view method, const std::vector<platform::AutomationValue>& arguments,
                     HandedOverPicture& picture) {
    installedServer();
    const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
    // Converted from references to the caller's own values, not from copies that would end with
    // each turn of the loop, so anything a plain argument points at lasts until invoke returns.
    std::vector<AutomationArgument> plain;
    for (const platform::AutomationValue& argument : arguments)
        plain.push_back(platform::toAutomationArgument(argument));
    // The sink takes a result in either of two ways: as bytes to copy during the callback, or as a
    // buffer handed over with its keeper and its release. `picture` is the context of both, so the
    // release count is taken whichever way the server chooses.
    const AutomationTextSink result{
        &picture,
        [](void* context, const char* bytes, uint64_t length) {
            static_cast<HandedOverPicture*>(context)->resultComes(bytes, length);
        },
        [](void* context, const char* bytes, uint64_t length, void* keeper, AutomationBufferRelease release) {
            // The bytes are copied before the keeper is released, because the buffer may be gone
            // afterwards.
            static_cast<HandedOverPicture*>(context)->resultComes(bytes, length);
            release(keeper);
            return int32_t{1};
        }};
    uint32_t badArgument = 0;
    // A failed ASSERT_EQ returns from this helper only, which is why the helper returns void; the
    // test goes on and then compares whatever result `picture` holds.
    ASSERT_EQ(object.get()->functions->invoke(object.get(), object.idOfName(method), plain.data(),
                                              static_cast<uint32_t>(plain.size()), &result, nullptr, &badArgument),
              AUTOMATION_OK);
}

} // namespace

// A caller that hands its picture over has it let go as soon as it is
// decoded, before the result is made and handed back, and gets the same
// bytes as a caller that keeps it. Bytes the server does not decode (a BMP
// taken as it is, no picture at all) stay the caller's.
TEST(LumexaConversion, APictureHandedOverIsLetGoOnceDecodedAndConvertsTheSame) {
    using Arguments = std::vector<platform::AutomationValue>;
    const std::string jpeg = encode(varied(40, 30), "JPEG");
    // The BMP comes from the server itself, made from the same JPEG, and serves as the input of
    // the case that expects no decoding.
    const std::string bmp = call("imh07", {100, length(jpeg), std::string_view("BMP"), sv(jpeg)});
    const std::string notAPicture = "not a picture";
    const struct {
        const char* name;
        // A reference to one of the three strings above, which outlive the table, so the cases do
        // not copy the picture.
        const std::string& picture;
        const char* method;
        // The methods take the picture and its length in different places, so each case lays out
        // its own list. It is called twice, once with a plain view of the picture and once with
        // the handed-over one, and all else stays equal.
        std::function<Arguments(platform::AutomationValue image, int32_t length)> arguments;
        // How often the release must have run by the end of the call: 1 where the server decodes
        // the picture, 0 where the bytes stay the caller's.
        int released;
    } cases[] = {
        {"to TIFF", jpeg, "imh07",
         [](auto image, int32_t n) { return Arguments{100, n, std::string_view("TIFF"), image}; }, 1},
        {"compressed", jpeg, "imh18",
         [](auto image, int32_t n) { return Arguments{100, n, std::string_view("TIFF"), image, 7}; }, 1},
        {"with settings", jpeg, "imh13",
         [](auto image, int32_t n) { return Arguments{image, std::string_view("PNG"), 0, 0, n, 8, 0}; }, 1},
        {"an effect", jpeg, "imh15",
         [](auto image, int32_t n) { return Arguments{n, image, std::string_view("flop"), 0, 0}; }, 1},
        {"a BMP as it is", bmp, "imh07",
         [](auto image, int32_t n) { return Arguments{100, n, std::string_view("BMP"), image}; }, 0},
        {"no picture", notAPicture, "imh07",
         [](auto image, int32_t n) { return Arguments{100, n, std::string_view("PNG"), image}; }, 0},
    };
    for (const auto& c : cases) {
        const int32_t n = length(c.picture);
        installedServer();
        // The reference result, from a caller that keeps its picture. For the case without a
        // picture it is whatever the server answers to such bytes, and the other caller must get
        // the same answer.
        const std::string kept =
            platform::createObject("Lumexa.clsLumexa").call(c.method, c.arguments(sv(c.picture), n));
        HandedOverPicture handed;
        // A copy of its own, because the release empties it while the table's picture is still
        // needed. It is filled before argument() is called below.
        handed.bytes = c.picture;
        callHandingOver(c.method, c.arguments(handed.argument(), n), handed);
        EXPECT_EQ(handed.result, kept) << c.name;
        EXPECT_EQ(handed.released, c.released) << c.name;
        // Equal to the final count, so a release that comes only after the first piece fails here:
        // it would leave 0 where 1 is expected. The -1 of a result that never came fails in every
        // case.
        EXPECT_EQ(handed.releasedWhenResultCame, c.released) << c.name;
        EXPECT_EQ(handed.bytes.empty(), c.released == 1) << c.name;
    }
}

TEST(LumexaConversion, FileToBytesReencodesInTheFileOrGivenFormat) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "a.jpg", encode(solid(5, 4, "#808080"), "JPEG"));
    testsupport::writeFile(dir.path() / "a.bmp", encode(solid(5, 4, "#C81E3C"), "BMP"));
    testsupport::writeFile(dir.path() / "palette.png", png(5, 4, "#C81E3C")); // one colour: a palette PNG

    struct Case {
        const char* file;
        const char* format;
        const char* expectedType;
    };
    // An empty format keeps the file's own, and names are taken in lower case too: "bmp" gives a
    // BMP.
    const Case cases[] = {
        {"a.jpg", "", "JPEG"},   {"a.jpg", "JPEG", "JPEG"},     {"a.bmp", "bmp", "BMP"},
        {"a.bmp", "PNG", "PNG"}, {"palette.png", "BMP", "BMP"},
    };
    for (const auto& c : cases) {
        std::string path = dir.file(c.file);
        std::string result = call("imh01", {sv(path), std::string_view(c.format)});
        // Stops here on an error text, which decode() below could not read as a picture.
        ASSERT_FALSE(isErrorResult(result)) << c.file << " " << c.format << ": " << result;
        Magick::Image image = decode(result);
        EXPECT_EQ(image.magick(), c.expectedType) << c.file << " " << c.format;
        EXPECT_EQ(image.columns(), 5u);
        EXPECT_EQ(image.rows(), 4u);
    }
    // A fresh encoding, not the file's own bytes.
    EXPECT_NE(call("imh01", {sv(dir.file("a.jpg")), std::string_view("")}),
              testsupport::readFile(dir.path() / "a.jpg"));
    // True colour is non-linear RGB: the palette colour keeps its value.
    EXPECT_EQ(pixelAt(call("imh01", {sv(dir.file("palette.png")), std::string_view("BMP")}), 2, 2),
              (Rgb8{0xC8, 0x1E, 0x3C}));

    EXPECT_TRUE(isErrorResult(call("imh01", {sv(dir.file("a.bmp")), std::string_view("NOPE")})));
    std::string missing = call("imh01", {sv(dir.file("missing.png")), std::string_view("")});
    EXPECT_TRUE(isErrorResult(missing));
    // The error must name the file, so that whoever reads it knows which one could not be read.
    EXPECT_NE(missing.find("missing.png"), std::string::npos) << missing;
}

TEST(LumexaConversion, BytesToFileChoosesTheFormatByExtensionAndWritesWholeOrNothing) {
    testsupport::TempDir dir;
    const std::string image = png(6, 2);
    struct Case {
        const char* name;
        const char* expectedType;
    };
    // The extension decides whatever its case, as "b.BMP" shows. One that names no format
    // (".dat"), or none at all, leaves the picture in its own format, here PNG.
    const Case cases[] = {{"b.tif", "TIFF"}, {"b.jpg", "JPEG"}, {"b.BMP", "BMP"}, {"b.dat", "PNG"}, {"b", "PNG"}};
    for (const auto& c : cases) {
        std::string path = dir.file(c.name);
        EXPECT_EQ(call("imh02", {length(image), sv(path), sv(image), 90}), "") << c.name;
        EXPECT_EQ(decode(testsupport::readFile(path)).magick(), c.expectedType) << c.name;
    }

    // Failures leave the old file whole and no temporary file behind.
    const std::string old = "old contents";
    testsupport::writeFile(dir.path() / "keep.png", old);
    testsupport::writeFile(dir.path() / "keep.pix", old);
    // The length 5 is that of "Junk!", so the call fails over the contents and not over a wrong
    // length.
    EXPECT_TRUE(isErrorResult(call("imh02", {5, sv(dir.file("keep.png")), std::string_view("Junk!"), 90})));
    // The picture itself is good here; the extension is what fails. Unlike ".dat", ".pix" does not
    // fall back to the picture's own format.
    EXPECT_TRUE(isErrorResult(call("imh02", {length(image), sv(dir.file("keep.pix")), sv(image), 90})));
    EXPECT_TRUE(isErrorResult(call("imh02", {length(image), sv(dir.file("no/such/folder/x.png")), sv(image), 90})));
    EXPECT_EQ(testsupport::readFile(dir.path() / "keep.png"), old);
    EXPECT_EQ(testsupport::readFile(dir.path() / "keep.pix"), old);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Five files from the cases and the two kept ones make seven. A temporary file left by any of
    // the three failures would raise the count.
    EXPECT_EQ(files, std::size(cases) + 2);
}

TEST(LumexaConversion, BytesToFileWithCompression) {
    testsupport::TempDir dir;
    // The source is ZIP-compressed, so the case of -1 shows the source's compression being kept:
    // no compression is asked for and the file still comes out as ZIP.
    const std::string zip = tiff(MagickCore::ZipCompression);
    struct Case {
        int32_t compression;
        MagickCore::CompressionType expected;
    };
    const Case cases[] = {{7, MagickCore::LZWCompression},
                          {1, MagickCore::NoCompression},
                          {9, MagickCore::ZipCompression},
                          {-1, MagickCore::ZipCompression}}; // as decoded
    for (const auto& c : cases) {
        // The number is part of the name, so each case writes a new file and cannot read back the
        // result of the one before.
        std::string path = dir.file("c" + std::to_string(c.compression) + ".tif");
        EXPECT_EQ(call("imh17", {length(zip), sv(path), sv(zip), 100, c.compression}), "");
        EXPECT_EQ(decode(testsupport::readFile(path)).compressType(), c.expected) << c.compression;
    }
    // A number outside the interface's list is refused, not taken as "keep the source's" the way
    // -1 is.
    EXPECT_TRUE(isErrorResult(call("imh17", {length(zip), sv(dir.file("x.tif")), sv(zip), 100, 42})));
}

TEST(LumexaConversion, ConvertBytesBetweenFormats) {
    const std::string image = png(7, 3, "#204060");
    struct Case {
        const char* format;
        const char* expectedType;
    };
    // TGA and ICO carry no signature: the server still reads back its own encoding.
    const Case cases[] = {{"", "PNG"},    {"PNG", "PNG"}, {"BMP", "BMP"}, {"JPG", "JPEG"},
                          {"GIF", "GIF"}, {"TGA", "TGA"}, {"ICO", "ICO"}};
    for (const auto& c : cases) {
        std::string result = call("imh07", {100, length(image), std::string_view(c.format), sv(image)});
        ASSERT_FALSE(isErrorResult(result)) << c.format << ": " << result;
        Magick::Image converted;
        // Where the bytes cannot tell their format, the reader is told it before read(). The other
        // formats are left to be recognised by their contents, so a result in the wrong format
        // shows in the check of magick().
        if (std::string_view(c.expectedType) == "TGA" || std::string_view(c.expectedType) == "ICO")
            converted.magick(c.expectedType);
        converted.read(Magick::Blob(result.data(), result.size()));
        EXPECT_EQ(converted.magick(), c.expectedType) << c.format;
        EXPECT_EQ(converted.columns(), 7u) << c.format;
    }
    // Encoded once at the caller's quality when the format stays.
    const std::string jpeg = encode(solid(16, 16, "#808080"), "JPEG");
    // A JPEG stores no quality as such; the library works it out from the quantisation tables when
    // it reads the file. Reading 30 therefore shows that the caller's number reached the encoder.
    Magick::Image low = decode(call("imh07", {30, length(jpeg), std::string_view("JPEG"), sv(jpeg)}));
    EXPECT_EQ(low.quality(), 30u);
    EXPECT_TRUE(isErrorResult(call("imh07", {100, length(image), std::string_view("NOPE"), sv(image)})));
}

TEST(LumexaConversion, ConvertWithCompressionAppliesItToTheNewFormatOnly) {
    // PNG to TIFF changes the format, so the 7 applies and gives LZW.
    const std::string image = png(4, 4);
    EXPECT_EQ(decode(call("imh18", {100, length(image), std::string_view("TIFF"), sv(image), 7})).compressType(),
              MagickCore::LZWCompression);
    // TIFF with an empty format stays TIFF, so the same 7 is passed over and the source's ZIP
    // remains.
    const std::string zip = tiff(MagickCore::ZipCompression);
    EXPECT_EQ(decode(call("imh18", {100, length(zip), std::string_view(""), sv(zip), 7})).compressType(),
              MagickCore::ZipCompression);
    EXPECT_TRUE(isErrorResult(call("imh18", {100, length(image), std::string_view("TIFF"), sv(image), 99})));
}

// The interface's numbers for colour space, image type, compression,
// interlace and class, through imh13 and back through imh10.
TEST(LumexaConversion, AttributeNumbersMapBothWays) {
    // More colours than a palette holds: true colour by its pixels.
    const std::string colour = encode(varied(17, 16), "PNG");
    struct Case {
        const char* format;
        // The numbers given to imh13. A case leaves at 0 those it does not test, and 0 asks for no
        // change.
        int32_t colorSpace, imageType, depth, compression;
        // The entry looked up in what imh10 reports about the converted picture, and the text it
        // must hold.
        const char* key;
        const char* expected;
    };
    // Not every number comes back as it went in. A 0 reports what the format or the source brings:
    // compression 5 for JPEG and 9 for PNG, depth 16 from the 16-bit source. Colour space 12
    // written to PNG reads back as 1.
    const Case cases[] = {
        {"TIFF", 0, 0, 0, 7, "compression", "7"},  {"TIFF", 0, 0, 0, 9, "compression", "9"},
        {"TIFF", 0, 0, 0, 1, "compression", "1"},  {"TIFF", 0, 0, 0, 8, "compression", "8"},
        {"JPEG", 0, 0, 0, 0, "compression", "5"},  {"PNG", 0, 0, 0, 0, "compression", "9"},
        {"TIFF", 11, 0, 0, 0, "colorSpace", "11"}, {"PNG", 2, 0, 0, 0, "colorSpace", "2"},
        {"PNG", 1, 0, 0, 0, "colorSpace", "1"},    {"PNG", 12, 0, 0, 0, "colorSpace", "1"},
        {"PNG", 0, 2, 0, 0, "imageType", "2"},     {"PNG", 0, 6, 0, 0, "imageType", "6"},
        {"PNG", 0, 0, 16, 0, "depth", "16"},       {"PNG", 0, 0, 8, 0, "depth", "8"},
        {"PNG8", 0, 0, 0, 0, "class", "2"},        {"PNG", 0, 0, 0, 0, "class", "1"},
        {"PNG", 0, 0, 0, 0, "interlace", "1"},     {"PNG", 0, 0, 0, 0, "depth", "16"},
        {"PNG", 0, 0, 0, 0, "imageType", "6"},
    };
    for (const auto& c : cases) {
        // imh13 takes the picture first and its length only fifth, after the colour space and the
        // image type, unlike imh07 and imh18.
        std::string result = call("imh13", {sv(colour), std::string_view(c.format), c.colorSpace, c.imageType,
                                            length(colour), c.depth, c.compression});
        ASSERT_FALSE(isErrorResult(result)) << c.format << " " << c.key << ": " << result;
        std::string info = call("imh10", {length(result), sv(result)});
        EXPECT_EQ(infoValue(info, c.key), c.expected) << c.format << " " << c.key << " " << info;
    }
    Magick::Image progressive = solid(8, 8, "#808080");
    // Plane interlace makes the encoder write a progressive JPEG. The picture goes straight to
    // imh10, so this checks the reading side alone.
    progressive.interlaceType(MagickCore::PlaneInterlace);
    const std::string jpeg = encode(progressive, "JPEG");
    EXPECT_EQ(infoValue(call("imh10", {length(jpeg), sv(jpeg)}), "interlace"), "3");

    // Each triple holds one number the interface does not know and zeros elsewhere, so the refusal
    // can come only from that number. 13 and 10 directly follow the colour space 12 and the
    // compression 9 accepted above.
    for (auto [space, type, compression] : {std::tuple{13, 0, 0}, {0, 11, 0}, {0, 0, 10}})
        EXPECT_TRUE(isErrorResult(
            call("imh13", {sv(colour), std::string_view(""), space, type, length(colour), 0, compression})));
}

TEST(LumexaConversion, ConvertWithNoAttributesOnlyReencodesAtFullQuality) {
    const std::string jpeg = encode(solid(16, 16, "#808080"), "JPEG");
    // Nothing is asked for here: an empty format, 0 or a negative number for each attribute. The
    // JPEG is still encoded anew, and as imh13 takes no quality, the result must come out at 100.
    std::string result = call("imh13", {sv(jpeg), std::string_view(""), 0, -1, length(jpeg), 0, -3});
    Magick::Image image = decode(result);
    EXPECT_EQ(image.magick(), "JPEG");
    EXPECT_EQ(image.quality(), 100u);
    // An absurd depth is the library's business, not a crash.
    std::string deep = call("imh13", {sv(jpeg), std::string_view("PNG"), 0, 0, length(jpeg), 1000, 0});
    // Either a picture or an error text will do; the check is that the call returns an answer at
    // all.
    EXPECT_FALSE(deep.empty());
}

namespace {

// The picture is taken by value, so the caller's own keeps its resolution. The casts drop any
// fraction, so whole densities are expected.
Magick::Image withResolution(Magick::Image image, double density, MagickCore::ResolutionType units) {
    image.density(Magick::Geometry(static_cast<size_t>(density), static_cast<size_t>(density)));
    image.resolutionUnits(units);
    return image;
}

// Changes every third pixel of row 1, so the picture needs at least two rows. In one 30 wide that
// is x = 0, 3, ... 27: ten pixels, of which the five at odd x get 65535 and the five at even x get
// 20000.
Magick::Image partlyTransparentRow(Magick::Image image) {
    // The alpha channel is switched on first, as without it the library ignores the alpha values
    // written below.
    image.matte(true);
    // Copies of a Magick++ image share their pixels until one is modified; this gives the copy its
    // own before they are written.
    image.modifyImage();
    for (size_t x = 0; x < image.columns(); x += 3) {
        Magick::Color colour = image.pixelColor(x, 1);
        colour.alphaQuantum(x % 2 ? 65535 : 20000);
        image.pixelColor(x, 1, colour);
    }
    return image;
}

} // namespace

// Conversions to BMP and PNG encode once; the bytes are those of encoding,
// reading back and encoding again, whatever the picture carries.
TEST(LumexaConversion, ConvertedBytesAreThoseOfEncodingReadingBackAndEncodingAgain) {
    Magick::Image greys = varied(31, 17);
    greys.type(MagickCore::GrayscaleType);
    Magick::Image commented = blocks(30, 20, 7);
    commented.comment("a comment");
    commented.backgroundColor(Magick::Color("#123456"));
    Magick::Image profiled = varied(31, 17);
    // The length is given because the text holds zero bytes; without it the string would end after
    // "Exif".
    const std::string exif("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20);
    profiled.profile("exif", Magick::Blob(exif.data(), exif.size()));
    profiled.renderingIntent(MagickCore::SaturationIntent);
    Magick::Image linear = blocks(30, 20, 12);
    // Set on the library's own structure, this changes the recorded gamma and leaves the pixels as
    // they are.
    linear.image()->gamma = 1.0;
    Magick::Image cmyk = varied(31, 17);
    // Converts the pixels to CMYK and does not merely relabel them.
    cmyk.colorSpace(MagickCore::CMYKColorspace);
    struct Picture {
        const char* name;
        Magick::Image picture;
    };
    // Each picture brings something an encoder may treat in its own way: depth, number of colours,
    // transparency, resolution, text, profile, gamma or colour space. A shortcut that loses one of
    // them shows as a difference in the bytes.
    const Picture pictures[] = {
        {"16-bit photo", varied(31, 17)},
        {"design of 12 colours", blocks(30, 20, 12)},
        {"two colours", blocks(30, 20, 2)},
        {"one colour", blocks(30, 20, 1)},
        {"16-bit greys", greys},
        {"partly transparent", partlyTransparentRow(varied(31, 17))},
        {"transparent design", partlyTransparentRow(blocks(30, 20, 5))},
        {"300 dots an inch", withResolution(blocks(30, 20, 12), 300, MagickCore::PixelsPerInchResolution)},
        {"72 dots a centimetre", withResolution(varied(31, 17), 72, MagickCore::PixelsPerCentimeterResolution)},
        {"comment and background", commented},
        {"profile and intent", profiled},
        {"linear gamma", linear},
        {"CMYK", cmyk},
    };
    for (const auto& [name, picture] : pictures)
        for (const char* sourceFormat : {"PNG", "JPEG", "BMP", "BMP3", "GIF", "TIFF", "PPM"}) {
            // Of the formats listed, only JPEG and TIFF hold CMYK. Through the others the picture
            // would reach the server as RGB and test nothing new.
            if (std::string_view(name) == "CMYK" && std::string_view(sourceFormat) != "JPEG" &&
                std::string_view(sourceFormat) != "TIFF")
                continue;
            // The server gets what the source format keeps of the picture, so one picture gives
            // several inputs: through JPEG, for instance, the transparent ones arrive opaque.
            const std::string source = encode(picture, sourceFormat);
            // Twelve pictures in seven source formats and CMYK in two make 86 sources; with three
            // formats and three qualities each, that is 774 conversions.
            for (const char* format : {"BMP", "PNG", "JPEG"})
                for (int32_t quality : {100, 0, 42}) {
                    const std::string converted =
                        call("imh07", {quality, length(source), std::string_view(format), sv(source)});
                    ASSERT_FALSE(isErrorResult(converted))
                        << name << " " << sourceFormat << " to " << format << ": " << converted;
                    // The expected bytes are made from the same source and quality by
                    // convertedLikeTheServer, so a change in how the server converts must be
                    // matched there.
                    EXPECT_EQ(pngChunks(converted),
                              pngChunks(convertedLikeTheServer(source, static_cast<size_t>(quality), format)))
                        << name << ", " << sourceFormat << " to " << format << " at quality " << quality;
                }
        }
}

// The formats but BMP, PNG and JPEG: those that one encoding gives (GIF,
// PPM, TGA, PCX, TIFF) and one that takes the long way (JPG; and, with a
// compression, every format but TIFF), over pictures of every kind, from
// JPEG and from PNG. (GIF reduces colours slowly, so it meets the kinds of
// pixels, not the attributes; the quality counts only for TIFF and JPG.)
TEST(LumexaConversion, EveryFormatGivesTheBytesOfEncodingReadingBackAndEncodingAgain) {
    Magick::Image grey = varied(31, 17);
    // Set to 8 bits, while `greys` below stays at 16, so that both depths of grey are covered.
    grey.depth(8);
    grey.type(MagickCore::GrayscaleType);
    Magick::Image greys = varied(31, 17);
    greys.type(MagickCore::GrayscaleType);
    Magick::Image eightBit = varied(31, 17);
    eightBit.depth(8);
    Magick::Image commented = blocks(30, 20, 7);
    commented.comment("a comment");
    Magick::Image linear = blocks(30, 20, 12);
    linear.image()->gamma = 1.0;
    struct Picture {
        const char* name;
        Magick::Image picture;
        // True for the pictures that GIF skips, six of the eleven.
        bool ofAttributes;
    };
    const Picture pictures[] = {
        {"true colour", eightBit, false},
        {"grey", grey, false},
        {"design of 12 colours", blocks(30, 20, 12), false},
        {"partly transparent", partlyTransparentRow(eightBit), false},
        {"16-bit photo", varied(31, 17), false},
        {"transparent design", partlyTransparentRow(blocks(30, 20, 5)), true},
        {"16-bit greys", greys, true},
        {"two colours", blocks(30, 20, 2), true},
        {"300 dots an inch", withResolution(eightBit, 300, MagickCore::PixelsPerInchResolution), true},
        {"comment", commented, true},
        {"linear gamma", linear, true},
    };
    struct Compression {
        int32_t number; // the interface's; -1: imh07, without one
        // Given to convertedLikeTheServer next to the number given to the server; the two must
        // name the same compression. Empty goes with -1, where neither side is given one.
        std::optional<MagickCore::CompressionType> type;
    };
    const Compression compressions[] = {{-1, std::nullopt},
                                        {1, MagickCore::NoCompression},
                                        {5, MagickCore::JPEGCompression},
                                        {7, MagickCore::LZWCompression},
                                        {9, MagickCore::ZipCompression}};
    for (const auto& [name, picture, ofAttributes] : pictures)
        for (const char* sourceFormat : {"PNG", "JPEG"}) {
            const std::string source = encode(picture, sourceFormat);
            // A std::string, not a plain pointer, so that the comparisons below compare the text.
            for (const std::string format : {"GIF", "PPM", "TGA", "PCX", "TIFF", "JPG"}) {
                if (format == "GIF" && ofAttributes)
                    continue;
                for (const auto& [number, type] : compressions) {
                    // TIFF meets all five entries. The other formats meet only the one without a
                    // compression, except PPM, which also takes LZW and so stands for the long way
                    // with a compression.
                    if (number >= 0 && format != "TIFF" && !(format == "PPM" && number == 7))
                        continue;
                    for (int32_t quality : {100, 42}) {
                        // Formats that take no account of the quality run once, at 42. A source
                        // thus gives ten TIFF conversions, two each of JPG and PPM, one each of
                        // TGA and PCX, and one GIF where GIF is not skipped: 17 or 16.
                        if (quality == 100 && format != "TIFF" && format != "JPG")
                            continue;
                        // A negative number selects imh07, which has no compression argument; it
                        // is never passed to the server.
                        const std::string converted =
                            number < 0 ? call("imh07", {quality, length(source), sv(format), sv(source)})
                                       : call("imh18", {quality, length(source), sv(format), sv(source), number});
                        ASSERT_FALSE(isErrorResult(converted))
                            << name << " " << sourceFormat << " to " << format << ": " << converted;
                        EXPECT_EQ(comparableEncoding(converted),
                                  comparableEncoding(
                                      convertedLikeTheServer(source, static_cast<size_t>(quality), format, type)))
                            << name << ", " << sourceFormat << " to " << format << " at quality " << quality
                            << ", compression " << number;
                    }
                }
            }
        }
}
