// The picture box's persisted properties.
#include "imaging/picturebox/ZbpictureBox.h"

#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/RunTimeError.h"

#include <QByteArray>
#include <limits>

using platform::gui::PropertyBag;

namespace {

// A saved value that is missing or empty counts as 0, as the platform's
// empty value does.
int32_t wholeNumber(const QVariant& value, int32_t low = std::numeric_limits<int32_t>::min(),
                    int32_t high = std::numeric_limits<int32_t>::max()) {
    // An empty string is not a null QVariant, so it is tested separately. The 0 goes back without
    // being checked against low and high; both ranges used in this file contain it.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return 0;
    return platform::gui::propertyWholeNumber(value, low, high);
}

// The 16-bit limits go along to propertyWholeNumber because the cast alone would wrap silently:
// 40000 would come out as -25536.
int16_t shortNumber(const QVariant& value) {
    return static_cast<int16_t>(
        wholeNumber(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

std::string text(const QVariant& value) { return value.toString().toStdString(); }

platform::gui::Picture savedPicture(const QVariant& value) {
    // The string_view passed to load borrows these bytes, so the array is kept in a local that
    // lives until load has returned.
    const QByteArray saved = value.toByteArray();
    // A missing or empty value becomes an empty picture without calling load.
    if (saved.isEmpty())
        return {};
    return platform::gui::Picture::load(std::string_view(saved.constData(), static_cast<size_t>(saved.size())));
}

// Stores the value unless it equals the property's default.
void writeUnlessDefault(PropertyBag& bag, const char* name, const QVariant& value, const QVariant& fallback) {
    // An invalid QVariant as fallback equals no valid value, so passing one stores the property
    // even when it is 0 or empty.
    if (value != fallback)
        bag.WriteProperty(QString::fromLatin1(name), value);
}

} // namespace

// Passes the saved values through the public setters, so their checks and side effects apply here
// too. The defaults named here must agree with those WriteProperties leaves out.
void ZbpictureBox::ReadProperties(const PropertyBag& bag) {
    using platform::gui::readProperty;
    // As a default this becomes 0 in wholeNumber and an empty picture in savedPicture, while the
    // Font lambda skips it.
    const QVariant none;
    readProperty(bag, "Font", none, [&](const QVariant& v) {
        // Anything but a QFont leaves the present font alone; value<QFont>() on an unrelated type
        // would give a default font.
        if (v.typeId() == QMetaType::QFont)
            setFont(v.value<QFont>());
    });
    readProperty(bag, "Quality", none, [&](const QVariant& v) { setQuality(wholeNumber(v)); });
    readProperty(bag, "Appearance", none, [&](const QVariant& v) { setAppearance(shortNumber(v)); });
    readProperty(bag, "BackColor", none, [&](const QVariant& v) { setBackColor(wholeNumber(v)); });
    readProperty(bag, "ForeColor", none, [&](const QVariant& v) { setForeColor(wholeNumber(v)); });
    readProperty(bag, "BorderStyle", none, [&](const QVariant& v) { setBorderStyle(shortNumber(v)); });
    readProperty(bag, "ClickBorder", none, [&](const QVariant& v) { setClickBorder(wholeNumber(v)); });
    readProperty(bag, "Caption", QString(), [&](const QVariant& v) { setCaption(text(v)); });
    readProperty(bag, "ShowCaption", false, [&](const QVariant& v) { setShowCaption(v.toBool()); });
    readProperty(bag, "Enabled", true, [&](const QVariant& v) { setEnabled(v.toBool()); });
    readProperty(bag, "Editable", false, [&](const QVariant& v) { setEditable(v.toBool()); });
    readProperty(bag, "ShowClicked", false, [&](const QVariant& v) { setShowClicked(v.toBool()); });
    readProperty(bag, "Deleteable", false, [&](const QVariant& v) { setDeleteable(v.toBool()); });
    // "PictureWidth" and "PictureHeight" are saved for the record only: the
    // displayed size follows the picture.
    readProperty(bag, "Selectable", false, [&](const QVariant& v) { setSelectable(v.toBool()); });
    // Read after Selectable, because turning Selectable off sets Selected back to 0 and could wipe
    // a value read before it.
    readProperty(bag, "Selected", false, [&](const QVariant& v) { setSelected(wholeNumber(v)); });
    // 2 is centred in CheckboxLeft. WriteProperties leaves out the same 2, so changing one without
    // the other would alter controls saved with the default.
    readProperty(bag, "SelectAlignment", 2, [&](const QVariant& v) { setSelectAlignment(wholeNumber(v)); });
    readProperty(bag, "SelectCaption", QString(), [&](const QVariant& v) { setSelectCaption(text(v)); });
    // The default is the alignment the control has at this moment, so a bag without the entry
    // leaves it unchanged.
    readProperty(bag, "SelectCaptionalignment", SelectCaptionAlignment(),
                 [&](const QVariant& v) { setSelectCaptionAlignment(wholeNumber(v)); });
    readProperty(bag, "MaxCaptionLength", 0, [&](const QVariant& v) { setMaxCaptionLength(shortNumber(v)); });
    readProperty(bag, "Picture", none, [&](const QVariant& v) { setPicture(savedPicture(v)); });
    readProperty(bag, "CompressionType", 0, [&](const QVariant& v) { setCompressionType(wholeNumber(v)); });
}

void ZbpictureBox::WriteProperties(PropertyBag& bag) const {
    const QVariant always; // a property with no default is always stored
    // From here to ClickBorder the values are stored whatever they are, because ReadProperties has
    // no default for them: a number missing from the bag would be read as 0.
    writeUnlessDefault(bag, "Font", Font(), always);
    writeUnlessDefault(bag, "Quality", static_cast<int>(Quality()), always);
    writeUnlessDefault(bag, "Appearance", Appearance(), always);
    writeUnlessDefault(bag, "BackColor", BackColor(), always);
    writeUnlessDefault(bag, "ForeColor", ForeColor(), always);
    writeUnlessDefault(bag, "BorderStyle", BorderStyle(), always);
    writeUnlessDefault(bag, "ClickBorder", ClickBorder(), always);
    writeUnlessDefault(bag, "Caption", QString::fromStdString(Caption()), QString());
    writeUnlessDefault(bag, "ShowCaption", ShowCaption(), false);
    // isEnabled() is also false while a parent is disabled. WA_ForceDisabled follows the control's
    // own setEnabled, so saving under a disabled host does not bring the control back disabled.
    writeUnlessDefault(bag, "Enabled", !testAttribute(Qt::WA_ForceDisabled), true); // its own, not its host's
    writeUnlessDefault(bag, "Editable", Editable(), false);
    writeUnlessDefault(bag, "ShowClicked", ShowClicked(), false);
    writeUnlessDefault(bag, "Deleteable", Deleteable(), false);
    writeUnlessDefault(bag, "PictureWidth", PictureWidth(), 1920.0f);
    writeUnlessDefault(bag, "PictureHeight", PictureHeight(), 1920.0f);
    writeUnlessDefault(bag, "MaxCaptionLength", MaxCaptionLength(), int16_t(0));
    writeUnlessDefault(bag, "Selected", Selected(), 0);
    writeUnlessDefault(bag, "Selectable", Selectable(), false);
    writeUnlessDefault(bag, "SelectAlignment", SelectAlignment(), 2);
    writeUnlessDefault(bag, "SelectCaption", QString::fromStdString(SelectCaption()), QString());
    // "SelectCaptionAlignment" has the current alignment as its default, so
    // it is never stored.
    if (!picture_.isEmpty()) {
        // The size is passed explicitly because picture bytes may contain zeros. QByteArray copies
        // them, so the bag does not depend on this local string.
        const std::string saved = picture_.save();
        bag.WriteProperty(QStringLiteral("Picture"), QByteArray(saved.data(), static_cast<qsizetype>(saved.size())));
    }
    writeUnlessDefault(bag, "CompressionType", CompressionType(), 0);
}
