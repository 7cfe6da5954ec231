/*
 * Turns fill settings into a picture on a target widget. The setters only store values; Apply
 * builds grid_ from them by the fill method, and RenderFill sends the grid through the image
 * server and hands the result to the target. Refresh calls Apply when the target's size has
 * changed, but only once propertiesRead_ is set. A successful rendering is kept twice, as
 * refreshPicture_ for stretching and saving and as currentImage_ for the host.
 */
#include "widgets/Zbgradient.h"

#include "core/services/modImgUtils.h"
#include "platform/RunTimeError.h"
#include "widgets/GradientPattern.h"

#include <QByteArray>
#include <QScopedValueRollback>
#include <QTimer>
#include <limits>

using platform::gui::Picture;
using platform::gui::PropertyBag;
using platform::gui::propertyWholeNumber;
using platform::gui::readProperty;

namespace {

int16_t wholeInteger(const QVariant& value) {
    return static_cast<int16_t>(
        propertyWholeNumber(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t wholeLong(const QVariant& value) {
    return propertyWholeNumber(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

std::string text(const QVariant& value) { return value.toString().toStdString(); }

QVariant textValue(const std::string& text) { return QString::fromStdString(text); }

// An empty stream stands for the empty picture, matching pictureValue, so settings saved before
// any rendering load again without a decoding attempt.
Picture pictureOf(const QVariant& value) {
    const QByteArray stream = value.toByteArray();
    return stream.isEmpty() ? Picture() : Picture::load(std::string_view(stream.constData(), stream.size()));
}

QVariant pictureValue(const Picture& picture) {
    if (picture.isEmpty())
        return QByteArray();
    const std::string stream = picture.save();
    return QByteArray(stream.data(), static_cast<qsizetype>(stream.size()));
}

} // namespace

// Only stores the factory; no connection is made until Server is first called, so a painter can be
// created where no server is available.
Zbgradient::Zbgradient(QWidget* parent, ServerFactory makeServer)
    : QWidget(parent),
      makeServer_(makeServer ? std::move(makeServer) : [] { return std::make_shared<core::KeptLumexaConnection>(); }) {
    startColor_ = colors_.HEXtoRGB("#7777bb");
    endColor_ = colors_.HEXtoRGB("#dadaff");
    resize(SizePixels, SizePixels);
    // A host that reads no saved settings has loaded once control returns to
    // the event loop.
    QTimer::singleShot(0, this, [this] { propertiesRead_ = true; });
}

Zbgradient::~Zbgradient() = default;

// When the factory throws, server_ stays null and the next call tries again.
core::ImageServer& Zbgradient::Server() {
    if (!server_)
        server_ = std::make_unique<core::ImageServer>(makeServer_());
    return *server_;
}

// An explicit control that is no GradientTarget gives null; the search does not fall back to the
// parents. If that control is destroyed, the QPointer turns null and the parents are searched
// again. The result is looked up for each use and may be null.
GradientTarget* Zbgradient::FindTarget() const {
    if (displayControl_)
        return dynamic_cast<GradientTarget*>(displayControl_.data());
    for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        if (auto* target = dynamic_cast<GradientTarget*>(around))
            return target;
    }
    return nullptr;
}

// Each check comes before the first write to the grid, so a failure leaves grid and settings
// untouched. The size check also keeps the pixel reads within the image. With a height of 8, grid
// row 0 is read from image row 7.
void Zbgradient::setPatternPicture(const Picture& picture) {
    if (picture.isEmpty())
        return;
    const std::optional<std::string> stretched =
        PatternImageFromPicture(Server(), picture.fileBytes(), grid_.Width(), grid_.Height());
    if (!stretched)
        throw RunTimeError(ErrorNumber::InvalidPicture);
    const QImage image = modImgUtils::BytesToPicture(modImgUtils::StringToBytes(*stretched)).image();
    if (image.width() != grid_.Width() || image.height() != grid_.Height())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    // The server's picture stands upside down: its bottom row is row 0.
    for (int x = 0; x < grid_.Width(); ++x)
        for (int y = 0; y < grid_.Height(); ++y)
            grid_.setColor(x, y, PixelColor(image, x, grid_.Height() - 1 - y));
    // Apply builds the grid afresh, so the picture has to live on as pattern text. Method 2 with
    // the user pattern then makes Apply rebuild the grid from this text.
    userPattern_ = WritePatternText(grid_, colors_);
    fillMethod_ = 2;
    fillPattern_ = UserPatternFill;
}

// Decodes currentImage_ anew on each call, and text that cannot be decoded gives the empty
// picture. ReadProperties restores refreshPicture_ but not this text, so the result is empty after
// loading until a rendering succeeds.
Picture Zbgradient::CurrentPicture() const {
    if (currentImage_.empty())
        return {};
    try {
        return modImgUtils::BytesToPicture(modImgUtils::StringToBytes(currentImage_));
    } catch (const RunTimeError&) {
        return {};
    }
}

// The remembered size starts at 0 by 0, so the first call that finds a target renders nothing and
// just records the size. If the target then goes from 200 by 100 to 300 by 100, the old rendering
// is stretched to fit and Apply runs.
void Zbgradient::Refresh() {
    if (!propertiesRead_)
        return;
    GradientTarget* target = FindTarget();
    if (!target)
        return;
    const QSize size = target->GradientTargetSize();
    if (size != rememberedSize_ && rememberedSize_.width() > 0 && rememberedSize_.height() > 0) {
        // The last rendering stands in until the new one is there.
        if (!refreshPicture_.isEmpty() && !size.isEmpty())
            target->SetGradientPicture(
                Picture(refreshPicture_.image().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        Apply();
    }
    // Recorded even when the rendering failed, so a failure is not tried again until the size
    // changes once more. Without a target this point is not reached and the old size stays.
    rememberedSize_ = size;
}

// Methods 1 and 2 rebuild the grid, replacing cells set through setColor. Method 0 and unknown
// numbers leave the grid alone, and currentPattern_ then describes the cells as they stand.
void Zbgradient::Apply() {
    switch (fillMethod_) {
    case 0:
        if (GradientTarget* target = FindTarget())
            target->SetGradientPicture(Picture());
        break;
    case 1:
        BuildGradientGrid(grid_, startColor_, endColor_, fromDirection_);
        RenderFill();
        break;
    case 2:
        BuildPatternGrid(grid_, fillPattern_, userPattern_, random_, colors_);
        RenderFill();
        break;
    default: break;
    }
    currentPattern_ = WritePatternText(grid_, colors_);
}

// Every step that can give up comes before the first assignment to a member, so a failed rendering
// leaves the target's picture and both stored copies matching each other.
void Zbgradient::RenderFill() {
    GradientTarget* target = FindTarget();
    if (!target)
        return;
    // A pointer, because a reference could not be bound inside the try block and used after it.
    core::ImageServer* server = nullptr;
    try {
        server = &Server();
    } catch (const RunTimeError&) {
        return;
    }
    const QSize size = target->GradientTargetSize();
    std::optional<std::string> image =
        RenderGradientImage(*server, Picture(GridImage(grid_)).fileBytes(), effects_, size.width(), size.height());
    if (!image)
        return;
    Picture picture;
    try {
        // The server may answer with data that does not decode; that ends the rendering just as no
        // answer does.
        picture = modImgUtils::BytesToPicture(modImgUtils::StringToBytes(*image));
    } catch (const RunTimeError&) {
        return;
    }
    refreshPicture_ = picture;
    target->SetGradientPicture(picture);
    // Moved last, as the text is not needed after the picture was decoded from it.
    currentImage_ = std::move(*image);
}

// Undoes any outside resize. Going back to 28 by 28 can raise this event again, which resizing_
// stops. Refresh runs afterwards because the target may have changed size along with the painter.
void Zbgradient::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resizing_)
        return;
    const QScopedValueRollback resizing(resizing_, true);
    resize(SizePixels, SizePixels);
    Refresh();
}

void Zbgradient::ReadProperties(const PropertyBag& bag) {
    const QVariant zero(0);
    const QVariant no(false);
    // An invalid QVariant converts to empty text and to an empty byte array, so one default serves
    // both the pattern texts and the picture.
    const QVariant none;
    // The sides come first among the settings, and each accepted one re-creates the grid in black.
    readProperty(bag, "PatternWidth", zero, [&](const QVariant& v) { setPatternWidth(wholeInteger(v)); });
    readProperty(bag, "PatternHeight", zero, [&](const QVariant& v) { setPatternHeight(wholeInteger(v)); });
    readProperty(bag, "StartColor", zero, [&](const QVariant& v) { setStartColor(wholeLong(v)); });
    readProperty(bag, "EndColor", zero, [&](const QVariant& v) { setEndColor(wholeLong(v)); });
    readProperty(bag, "FromDirection", zero, [&](const QVariant& v) { setFromDirection(wholeLong(v)); });
    readProperty(bag, "FillMethod", zero, [&](const QVariant& v) { setFillMethod(wholeLong(v)); });
    readProperty(bag, "FillPattern", zero, [&](const QVariant& v) { setFillPattern(wholeLong(v)); });
    readProperty(bag, "Flip", no, [&](const QVariant& v) { setFlip(v.toBool()); });
    readProperty(bag, "Flop", no, [&](const QVariant& v) { setFlop(v.toBool()); });
    readProperty(bag, "Negate", no, [&](const QVariant& v) { setNegate(v.toBool()); });
    readProperty(bag, "Implode", no, [&](const QVariant& v) { setImplode(v.toBool()); });
    readProperty(bag, "Solarize", zero, [&](const QVariant& v) { setSolarize(wholeInteger(v)); });
    readProperty(bag, "Rotate", zero, [&](const QVariant& v) { setRotate(wholeInteger(v)); });
    readProperty(bag, "Shade", zero, [&](const QVariant& v) { setShade(wholeInteger(v)); });
    readProperty(bag, "OilPaint", zero, [&](const QVariant& v) { setOilPaint(wholeInteger(v)); });
    readProperty(bag, "Charcoal", no, [&](const QVariant& v) { setCharcoal(v.toBool()); });
    readProperty(bag, "Swirl", zero, [&](const QVariant& v) { setSwirl(wholeInteger(v)); });
    readProperty(bag, "EdgeStyle", zero, [&](const QVariant& v) { setEdgeStyle(wholeLong(v)); });
    // The range is checked on the whole number before the cast, since 256 cut down to 8 bits would
    // turn into 0.
    readProperty(bag, "EdgeSize", zero,
                 [&](const QVariant& v) { setEdgeSize(static_cast<uint8_t>(propertyWholeNumber(v, 0, 255))); });
    readProperty(bag, "UserPattern", none, [&](const QVariant& v) { setUserPattern(text(v)); });
    readProperty(bag, "CurrentPattern", none, [&](const QVariant& v) { currentPattern_ = text(v); });
    // Gives the first size change after loading a picture to stretch while the new one is
    // rendered.
    readProperty(bag, "RefreshImage", none, [&](const QVariant& v) { refreshPicture_ = pictureOf(v); });
    // Set last, so that Refresh starts working only when all settings are in place.
    propertiesRead_ = true;
}

// The keys must match those in ReadProperties letter for letter; one changed on a single side
// would load as its default without an error.
void Zbgradient::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("PatternWidth", PatternWidth());
    bag.WriteProperty("PatternHeight", PatternHeight());
    bag.WriteProperty("StartColor", StartColor());
    bag.WriteProperty("EndColor", EndColor());
    bag.WriteProperty("FromDirection", FromDirection());
    bag.WriteProperty("FillMethod", FillMethod());
    bag.WriteProperty("FillPattern", FillPattern());
    bag.WriteProperty("Flip", Flip());
    bag.WriteProperty("Flop", Flop());
    bag.WriteProperty("Negate", Negate());
    bag.WriteProperty("Implode", Implode());
    bag.WriteProperty("Solarize", Solarize());
    bag.WriteProperty("Rotate", Rotate());
    bag.WriteProperty("Shade", Shade());
    bag.WriteProperty("OilPaint", OilPaint());
    bag.WriteProperty("Charcoal", Charcoal());
    bag.WriteProperty("Swirl", Swirl());
    bag.WriteProperty("EdgeStyle", EdgeStyle());
    bag.WriteProperty("EdgeSize", EdgeSize());
    bag.WriteProperty("UserPattern", textValue(UserPattern()));
    bag.WriteProperty("CurrentPattern", textValue(CurrentPattern()));
    bag.WriteProperty("RefreshImage", pictureValue(refreshPicture_));
}
