#pragma once

#include "grid/FontCatalogue.h"
#include "grid/model/DesignPicture.h"
#include "grid/model/PaletteModel.h"
#include "grid/tests/PaletteTestSupport.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Picture.h"

#include <QFont>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The design as the stamping dialogs see it: a picture of W x H pixels in
// one colour, and every picture written back.
struct FakeDesignPicture : DesignPicture {
    FakeDesignPicture(int16_t width, int16_t height, int32_t color) : width(width), height(height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(platform::gui::toQColor(color));
        picture = platform::gui::Picture(image);
    }
    int16_t GridWidth() const override { return width; }
    int16_t GridHeight() const override { return height; }
    platform::gui::Picture Workpicture() const override { return picture; }
    bool SetWorkpicture(const platform::gui::Picture& written) override {
        writes.push_back(written);
        return true;
    }

    int16_t width;
    int16_t height;
    platform::gui::Picture picture;
    std::vector<platform::gui::Picture> writes;
};

// A catalogue of made-up families; a family's glyph text is what glyphs
// names for it, else the installed fonts' answer.
struct FakeFontCatalogue : FontCatalogue {
    std::vector<std::string> Families() const override { return families; }
    bool IsSymbolFont(const std::string& family) const override {
        return std::find(symbolFonts.begin(), symbolFonts.end(), family) != symbolFonts.end();
    }
    std::string GlyphText(const QFont& font, int code) const override {
        const auto mapped = glyphs.find(font.family().toStdString());
        return mapped == glyphs.end() ? InstalledFontCatalogue().GlyphText(font, code) : mapped->second(code);
    }

    std::vector<std::string> families;
    std::vector<std::string> symbolFonts;
    std::map<std::string, std::function<std::string(int)>> glyphs;
};

// The default palette's eight colours, as the strip reads them.
inline FakePaletteSource defaultPaletteSource() {
    PaletteModel defaults;
    defaults.SetDefaultPalette();
    FakePaletteSource source;
    source.palette = defaults.CurrentPalette();
    return source;
}

// The pixels of a picture that differ from those of another of its size.
inline std::vector<QRgb> changedPixels(const QImage& before, const QImage& after) {
    std::vector<QRgb> changed;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed.push_back(b.pixel(x, y));
    return changed;
}

// A point of the widget's image that is not the colour (its first, row by
// row); (-1, -1) when there is none.
inline QPoint firstPixelNot(const QImage& image, QRgb color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != color)
                return {x, y};
    return {-1, -1};
}
