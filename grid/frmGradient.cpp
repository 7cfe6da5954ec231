/*
 * Runs a modal-style dialog that previews a two-colour gradient and writes it into the design on
 * OK. The constructor builds the controls and ends with load(), which fits the preview and paints
 * it. From then on a colour or direction change is first set on the painter Zbgradient1 and then
 * shown by its Apply(). GradientPreview is the painter's target and keeps the picture it receives,
 * and confirm() makes the result from that kept picture. The transparency slider is read only at
 * that point, so moving it does not change the preview.
 */
#include "grid/frmGradient.h"

#include "core/model/modMainColorText.h"
#include "core/services/PatternPicture.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "grid/DirectionPad.h"
#include "grid/model/DesignPicture.h"
#include "grid/model/GridDesignServices.h"
#include "grid/model/PadDirection.h"
#include "imaging/clsZbimageMark.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/PropertyBag.h"
#include "platform/widgets/FormControls.h"
#include "widgets/Zbslider.h"

#include <QGroupBox>
#include <QPushButton>
#include <optional>

using platform::gui::makeButton;
using platform::gui::makeFrame;
using platform::gui::Picture;
using platform::gui::setGeometryTwips;

namespace {

constexpr int32_t SmoothExactResize = 1;
constexpr int32_t LayerWatermark = 1;
constexpr int32_t GradientFill = 1;
constexpr char ColorProperty[] = "Color";

// The colour number travels with the button as a dynamic property. A button that showColor() has
// not yet set gives 0, because an absent property converts to 0.
int32_t buttonColor(const QPushButton& button) { return button.property(ColorProperty).toInt(); }

// The button in the colour, with the colour's name or "#RRGGBB" as its tip.
void showColor(QPushButton& button, int32_t color) {
    // The property keeps the exact number for buttonColor() to read back; the style sheet and the
    // tip only display it.
    button.setProperty(ColorProperty, color);
    button.setStyleSheet(QStringLiteral("background-color: %1").arg(platform::gui::toQColor(color).name()));
    button.setToolTip(QString::fromStdString(modMain::ColorToText(color)));
}

// The painter's settings as the dialog keeps them: from "#7777bb" at the top
// right to "#dadaff", on a grid of 2 x 1, every effect off.
platform::gui::PropertyBag storedPainterSettings() {
    // Colours are numbers with red in the lowest byte and blue in the highest. 12285815 is
    // hexadecimal BB7777, so red 77, green 77 and blue BB, which is "#7777bb". 16767706 is FFDADA,
    // which reads as "#dadaff".
    return {{QStringLiteral("PatternWidth"), 2},      {QStringLiteral("PatternHeight"), 1},
            {QStringLiteral("StartColor"), 12285815}, {QStringLiteral("EndColor"), 16767706},
            {QStringLiteral("FromDirection"), 2},     {QStringLiteral("FillMethod"), 0},
            {QStringLiteral("FillPattern"), 0},       {QStringLiteral("EdgeSize"), 8}};
}

} // namespace

GradientPreview::GradientPreview(QWidget* parent) : imaging::PictureArea(parent) {
    surface().setScaleMode(platform::gui::ScaleMode::Pixels);
}

// Given in pixels, so it follows the size load() has fitted the surface to.
QSize GradientPreview::GradientTargetSize() const { return {surface().widthPixels(), surface().heightPixels()}; }

void GradientPreview::SetGradientPicture(const Picture& picture) {
    // The picture is kept beside the drawn surface because gradientForDesign() works from it and
    // not from the surface. Clearing first means an empty picture leaves a blank preview instead
    // of the previous gradient.
    picture_ = picture;
    surface().cls();
    if (!picture.isEmpty())
        surface().paintPicture(picture, 0, 0);
}

frmGradient::frmGradient(GradientDialogServices services, DesignPicture& design, int16_t GridWidth, int16_t GridHeight,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      gridWidth_(GridWidth), gridHeight_(GridHeight), services_(std::move(services)), design_(design) {
    setObjectName(QStringLiteral("frmGradient"));
    setWindowTitle(QStringLiteral("Gradient Wondra!"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    platform::gui::resizeTwips(*this, 8010, 6435);
    setFixedSize(size());

    frGradient = makeFrame(this, "frGradient", "Gradient", {60, 0, 6270, 6375});
    picGradient = new GradientPreview(frGradient);
    picGradient->setObjectName(QStringLiteral("picGradient"));
    platform::gui::moveTwips(*picGradient, 120, 210);
    picGradient->setSizeTwips(PreviewTwips, PreviewTwips);
    // Hidden until load() has fitted and painted it, so the unfitted square is not seen.
    picGradient->hide();
    // The painter is created on the preview, so the preview has to exist first.
    Zbgradient1 = new Zbgradient(picGradient, services_.painterServer);
    Zbgradient1->setObjectName(QStringLiteral("Zbgradient1"));
    Zbgradient1->hide();
    // Must come before load(), which copies the painter's start and end colours onto the two
    // buttons.
    Zbgradient1->ReadProperties(storedPainterSettings());

    frColorFrom = makeFrame(this, "frColorFrom", "From color", {6390, 0, 1545, 645});
    cmdColorFrom = makeButton(frColorFrom, "cmdColorFrom", "", {210, 255, 1125, 285});
    cmdColorFrom->setToolTip(QStringLiteral("The color your gradient starts with"));
    // Both colour buttons share chooseColor(); the button passed in tells it which end of the
    // gradient to change.
    connect(cmdColorFrom, &QPushButton::clicked, this, [this] { chooseColor(*cmdColorFrom, "Select 'from' color"); });
    frColorTo = makeFrame(this, "frColorTo", "To color", {6390, 690, 1545, 645});
    cmdColorTo = makeButton(frColorTo, "cmdColorTo", "", {210, 255, 1125, 285});
    cmdColorTo->setToolTip(QStringLiteral("The color your gradient ends with"));
    connect(cmdColorTo, &QPushButton::clicked, this, [this] { chooseColor(*cmdColorTo, "Select 'to' color"); });

    frDirection = makeFrame(this, "frDirection", "Direction", {6390, 1380, 1545, 1350});
    padDirection = new DirectionPad(RowByRowPadOrder, frDirection);
    padDirection->setObjectName(QStringLiteral("padDirection"));
    platform::gui::moveTwips(*padDirection, 292, 270);
    // Matches the starting state: load() paints from the top right, so that direction is already
    // in effect.
    padDirection->button(PadDirection::TopRight)->setEnabled(false);
    connect(padDirection, &DirectionPad::Click, this, &frmGradient::directionClick);

    sldTransparency = new Zbslider(this);
    sldTransparency->setObjectName(QStringLiteral("sldTransparency"));
    sldTransparency->setCaption("Transparency %");
    sldTransparency->setToolTip(QStringLiteral("Sets how transparent your gradient will be"));
    sldTransparency->setMin(0);
    sldTransparency->setMax(100);
    sldTransparency->setLargeChange(5);
    sldTransparency->setSmallChange(1);
    // At 0 the gradient replaces the design; from 1 upwards it is laid over it.
    sldTransparency->setValue(0);
    setGeometryTwips(*sldTransparency, {6390, 2790, 1545, 720});

    cmdOK = makeButton(this, "cmdOK", "&OK", {6570, 5460, 1245, 375});
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", {6570, 5880, 1245, 375});
    connect(cmdOK, &QPushButton::clicked, this, &frmGradient::confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it uses the preview, the painter and the colour buttons made above.
    load();
}

void frmGradient::load() {
    // PreviewTwips is the limit for the fit: 6000 twips are 400 pixels at 96 dots per inch. The
    // widget then takes the surface's fitted size, so that both agree before the painter asks for
    // its target size.
    cellSize_ = modMain::FitPatternPreview(gridWidth_, gridHeight_, picGradient->surface(), PreviewTwips);
    picGradient->resize(picGradient->surface().widthPixels(), picGradient->surface().heightPixels());
    // Replaces the stored FillMethod of 0 before the first painting.
    Zbgradient1->setFillMethod(GradientFill);
    showColor(*cmdColorFrom, Zbgradient1->StartColor());
    showColor(*cmdColorTo, Zbgradient1->EndColor());
    Zbgradient1->Apply();
    picGradient->show();
    SetDirection(std::string(DirectionTag(PadDirection::TopRight)));
    // Ends a busy state the dialog never began: the main window is usable
    // whatever opened the dialog.
    modMain::EndBusy(services_.busy);
}

void frmGradient::SetDirection(const std::string& Tag) {
    if (const std::optional<PadDirection> direction = DirectionFromTag(Tag))
        Zbgradient1->setFromDirection(GradientFromDirection(*direction));
    Zbgradient1->Apply();
}

void frmGradient::directionClick(const std::string& Tag) {
    // The whole dialog takes no input while the painting runs. The inner block ends the busy guard
    // before the dialog is enabled again.
    setEnabled(false);
    {
        const modMain::BusyGuard busy(services_.busy);
        SetDirection(Tag);
        padDirection->markDirection(Tag);
    }
    setEnabled(true);
}

void frmGradient::chooseColor(QPushButton& button, const std::string& caption) {
    // The colour dialog is shared by the program, so its title is set before each use.
    services_.colorDialog.SetColorDialogCaption(caption);
    // The variable goes in as the button's present colour and comes back as the chosen one. When
    // ChooseColor returns false, neither the button nor the painter is touched.
    int32_t color = buttonColor(button);
    if (!services_.colorDialog.ChooseColor(color))
        return;
    showColor(button, color);
    if (&button == cmdColorFrom)
        Zbgradient1->setStartColor(color);
    else
        Zbgradient1->setEndColor(color);
    Zbgradient1->Apply();
}

// Reduces the preview's picture to one pixel for each cell, so a design of 32 x 20 cells gets a
// picture of 32 x 20 pixels. The size is asked of the design itself, not taken from the sizes
// given to the constructor.
Picture frmGradient::gradientForDesign() {
    clsZbimageThumb thumbnail(services_.imageServer);
    thumbnail.setPicture(picGradient->CurrentPicture());
    thumbnail.Resize(design_.GridWidth(), design_.GridHeight(), SmoothExactResize);
    // The slider runs from 0 to 100, so the value fits the uint8_t it is cast to below.
    const int16_t transparency = sldTransparency->Value();
    if (transparency <= 0)
        return thumbnail.OutputPicture();
    clsZbimageMark mark(services_.imageServer);
    // The design is the base and the reduced gradient the mark laid on it; both have the design's
    // size by now.
    mark.setPicture(design_.Workpicture());
    mark.setWatermarkPicture(thumbnail.OutputPicture());
    mark.setWatermarkTransparency(static_cast<uint8_t>(transparency));
    mark.setWatermarkType(LayerWatermark);
    mark.Watermark();
    return mark.OutputPicture();
}

void frmGradient::confirm() {
    Picture picture;
    try {
        // Only the making of the picture is inside the try block. SetWorkpicture() is called after
        // it, once a complete picture exists, so a failure here cannot leave the design half
        // changed.
        picture = gradientForDesign();
    } catch (const RunTimeError&) {
        // The image objects raise what fails; the design stays as it was
        // and the dialog stays open.
        services_.messages.ReportError(modMain::UnableToUsePicture);
        return;
    }
    // The design reports a picture it cannot take itself.
    if (design_.SetWorkpicture(picture))
        accept();
}
