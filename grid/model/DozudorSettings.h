#pragma once

#include "platform/gui/PropertyBag.h"

#include <cstdint>
#include <string>

// The colour dialog component's own state: the colour in hand with its
// other forms (hexadecimal text, colour name, the three channels), the
// palette manager's window title, the palette file extension and whether a
// cancel raises an error. Colours are colour numbers, red in the low byte.
class DozudorSettings {
public:
    int32_t Color() const { return color_; }
    void setColor(int32_t color) { color_ = color; }
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& caption) { caption_ = caption; }
    const std::string& PaletteExtension() const { return paletteExtension_; }
    void setPaletteExtension(const std::string& extension) { paletteExtension_ = extension; }
    bool CancelError() const { return cancelError_; }
    void setCancelError(bool cancelError) { cancelError_ = cancelError; }

    // "#RRGGBB" of the colour; a text sets the colour it reads as.
    std::string HEXcolor() const;
    void setHEXcolor(const std::string& text);
    // The colour table's name of the colour ("" when it has none); a name
    // the table lacks sets black.
    std::string ColorName() const;
    void setColorName(const std::string& name);
    // One channel of the colour; setting one keeps the other two.
    uint8_t RGBred() const;
    void setRGBred(uint8_t value);
    uint8_t RGBgreen() const;
    void setRGBgreen(uint8_t value);
    uint8_t RGBblue() const;
    void setRGBblue(uint8_t value);

    // The caption a colour gets in the palette when added with this name:
    // the name trimmed, else the colour's table name, else its "#RRGGBB".
    static std::string PaletteCaption(int32_t color, const std::string& name);

    // Persistence: "Color" (&HFFFFFF), "Caption" ("Select color"),
    // "PaletteExtension" ("Zbpal") and "CancelError" (false); a value that
    // cannot be read is skipped.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

private:
    int32_t color_ = 0xFFFFFF;
    std::string caption_ = "Select color";
    std::string paletteExtension_ = "Zbpal";
    bool cancelError_ = false;
};
