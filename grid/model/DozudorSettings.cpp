/*
 * Holds the colour dialog's settings around a single stored colour number. The hexadecimal text,
 * the name and the channels are worked out from color_ at each read, and their setters write back
 * to it, so the forms cannot drift apart. ReadProperties() and WriteProperties() carry the four
 * settings to and from a property bag.
 */
#include "grid/model/DozudorSettings.h"

#include "core/model/StoreKey.h"
#include "core/model/clsColorLookup.h"
#include "core/model/modMainColorText.h"
#include "platform/RunTimeError.h"

#include <limits>

using platform::gui::PropertyBag;

namespace {

clsColorLookup& colors() { return modMain::SharedColorLookup(); }

// Clears one byte and puts the value in its place: 0xFFFFFF with shift 8 and value 0 becomes
// 0xFF00FF. The work is done unsigned so that the shifts and the mask do not touch a sign bit; the
// top byte is kept.
int32_t withByte(int32_t color, int shift, uint8_t value) {
    return static_cast<int32_t>((static_cast<uint32_t>(color) & ~(0xFFu << shift)) |
                                (static_cast<uint32_t>(value) << shift));
}

} // namespace

std::string DozudorSettings::HEXcolor() const { return colors().RGBtoHEX(color_); }

void DozudorSettings::setHEXcolor(const std::string& text) { color_ = colors().HEXtoRGB(text); }

std::string DozudorSettings::ColorName() const { return colors().RGBtoName(color_); }

void DozudorSettings::setColorName(const std::string& name) { color_ = colors().NameToRGB(name); }

uint8_t DozudorSettings::RGBred() const { return colors().RGBred(color_); }

void DozudorSettings::setRGBred(uint8_t value) { color_ = withByte(color_, 0, value); }

uint8_t DozudorSettings::RGBgreen() const { return colors().RGBgreen(color_); }

void DozudorSettings::setRGBgreen(uint8_t value) { color_ = withByte(color_, 8, value); }

uint8_t DozudorSettings::RGBblue() const { return colors().RGBblue(color_); }

void DozudorSettings::setRGBblue(uint8_t value) { color_ = withByte(color_, 16, value); }

std::string DozudorSettings::PaletteCaption(int32_t color, const std::string& name) {
    // A name made of spaces alone counts as no name and falls back to the colour's own text.
    const std::string trimmed(storekey::trimSpaces(name));
    return trimmed.empty() ? modMain::ColorToText(color) : trimmed;
}

void DozudorSettings::ReadProperties(const PropertyBag& bag) {
    using platform::gui::readProperty;
    readProperty(bag, "Color", 0xFFFFFF, [&](const QVariant& v) {
        // The whole signed 32-bit range is accepted, so a colour number outside 0 to 0xFFFFFF is
        // kept as it is.
        color_ = platform::gui::propertyWholeNumber(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max());
    });
    readProperty(bag, "Caption", QStringLiteral("Select color"),
                 [&](const QVariant& v) { caption_ = v.toString().toStdString(); });
    readProperty(bag, "PaletteExtension", QStringLiteral("Zbpal"),
                 [&](const QVariant& v) { paletteExtension_ = v.toString().toStdString(); });
    readProperty(bag, "CancelError", false, [&](const QVariant& v) {
        // Without this check toBool() would turn a value that cannot be converted into false, just
        // like a genuine false.
        if (!v.canConvert<bool>())
            throw RunTimeError(ErrorNumber::InvalidPropertyValue);
        cancelError_ = v.toBool();
    });
}

// The names must match those in ReadProperties(), or a saved setting would come back as its
// default.
void DozudorSettings::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Color"), color_);
    bag.WriteProperty(QStringLiteral("Caption"), QString::fromStdString(caption_));
    bag.WriteProperty(QStringLiteral("PaletteExtension"), QString::fromStdString(paletteExtension_));
    bag.WriteProperty(QStringLiteral("CancelError"), cancelError_);
}
