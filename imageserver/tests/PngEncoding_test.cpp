// PNG as the server writes it: ImageMagick's writer's own choices and
// bytes, whatever the picture's colours, depth and transparency and
// whatever the quality.
#include "imageserver/tests/LumexaFixture.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

// What ImageMagick's own writer makes of the picture at that quality, after
// `change` (the server's steps before it encodes).
std::string libraryPng(const std::string& png, size_t quality, void (*change)(Magick::Image&) = nullptr) {
    // The expected bytes are made at run time by the same library, so the test follows the
    // installed ImageMagick instead of stored files. The change runs before the quality is set and
    // the picture written.
    Magick::Image image = readLikeTheServer(png);
    if (change)
        change(image);
    image.quality(quality);
    return writeLikeTheServer(image);
}

Magick::Image design(size_t colours) { return blocks(60, 40, colours); }

// Sets the opacity of every nth pixel and keeps its colour. Each row starts one pixel further on,
// modulo everyNth: with 3, row 0 changes x = 0, 3, 6 and row 1 changes x = 1, 4, 7.
Magick::Image withOpacity(Magick::Image image, MagickCore::Quantum opacity, size_t everyNth) {
    // The picture must be marked as having transparency, or the opacities set below would not
    // count.
    image.matte(true);
    image.modifyImage();
    for (size_t y = 0; y < image.rows(); ++y)
        for (size_t x = y % everyNth; x < image.columns(); x += everyNth) {
            Magick::Color colour = image.pixelColor(x, y);
            colour.alphaQuantum(opacity);
            image.pixelColor(x, y, colour);
        }
    return image;
}

} // namespace

TEST(LumexaPng, ImageMagicksOwnFormAndBytes) {
    Magick::Image eightBit = varied(50, 30);
    eightBit.depth(8);
    Magick::Image greys = varied(40, 20);
    greys.type(MagickCore::GrayscaleType);
    Magick::Image fewGreys = design(12);
    fewGreys.type(MagickCore::GrayscaleType);
    struct Case {
        const char* name;
        Magick::Image picture;
    };
    const Case cases[] = {
        {"design of 12 colours", design(12)},
        {"design of 256 colours", design(256)},
        {"two colours", design(2)},
        {"one colour", design(1)},
        {"12 greys", fewGreys},
        {"16-bit greys", greys},
        {"8-bit photo", eightBit},
        {"16-bit photo", varied(50, 30)},
        {"design with one transparent colour", withOpacity(design(5), 65535, 7)},
        {"design, partly transparent", withOpacity(design(5), 30000, 3)},
        {"photo, partly transparent", withOpacity(varied(50, 30), 30000, 2)},
    };
    for (const auto& c : cases) {
        const std::string png = encode(c.picture, "PNG");
        // For PNG the quality loses nothing: its tens choose the zlib level and its ones the row
        // filter, so 75 asks for level 7 and filter 5. The values mix several of both.
        for (int32_t quality : {100, 75, 0, 5, 42, 59, 98}) {
            const std::string written = call("imh07", {quality, length(png), std::string_view(""), sv(png)});
            EXPECT_EQ(pngChunks(written), pngChunks(libraryPng(png, static_cast<size_t>(quality))))
                << c.name << " at quality " << quality;
        }
        // An effect leaves the picture in true colour, as the writer sees.
        const std::string flipped = call("imh15", {length(png), sv(png), std::string_view("flip"), 0, 0});
        // The type is set before the flip, in the server's order. The lambda captures nothing, so
        // it converts to the plain function pointer libraryPng takes.
        EXPECT_EQ(pngChunks(flipped), pngChunks(libraryPng(png, 100,
                                                           [](Magick::Image& image) {
                                                               image.type(MagickCore::TrueColorType);
                                                               image.flip();
                                                           })))
            << c.name << " flipped";
    }
}
