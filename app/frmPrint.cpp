/*
 * Runs the print dialog for one picture, from reading the printer's paper to handing over the
 * finished sheet. Ask loads the printer's facts into sheet_, draws the preview and waits; the
 * controls' handlers then change sheet_ and redraw. PrintNow copies sheet_ and the slider values
 * into settings for a job and leaves the result in failure_, which Ask turns into its outcome.
 * ReadSheet has to run before GetPrintAttributes, and both before DrawPreview, because each step
 * uses the sizes of the one before. While updatingSliders_ is set, slider changes made by the code
 * do not redraw.
 */
#include "app/frmPrint.h"

#include "app/ControlNames.h"
#include "app/PrintJob.h"
#include "app/PrintLayout.h"
#include "core/services/ProgramSite.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FillBackground.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/Zbslider.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>

using platform::gui::geometryTwips;
using platform::gui::setGeometryTwips;
using platform::gui::TwipsRect;
using platform::widgets::guardedCommand;
using PrintLayout::Whole;

namespace {

// The top bit puts these values above INT32_MAX, so they are written unsigned and cast; as int32_t
// they are negative.
constexpr int32_t SystemColorScrollBars = static_cast<int32_t>(0x80000000u);
constexpr int32_t SystemColor3DDarkShadow = static_cast<int32_t>(0x80000015u);
constexpr int32_t TabsBorderColor = 0x009C9B91;
constexpr int32_t LightYellow = 0x00C0FFFF;
constexpr int32_t White = 0x00FFFFFF;

// Both arrays are indexed by the position of an option button, so their order has to match the
// captions in MakeControls: index 1 is "Medium (75%)" and 0.75.
constexpr std::array<double, 3> PrintScales{1.0, 0.75, 0.5};
constexpr std::array<int16_t, 3> DisplayUnits{PrintLayout::Centimeters, PrintLayout::Millimeters, PrintLayout::Inches};

// Twips divided by these give screen pixels, and pixels multiplied by them give twips: at 15 twips
// per pixel, 11400 twips are 760 pixels.
double tx() { return platform::gui::twipsPerPixelX(); }
double ty() { return platform::gui::twipsPerPixelY(); }

// The printable area's dotted outline over the preview.
class DottedBoundary : public QWidget {
public:
    // The outline covers part of the preview, so mouse events pass through it to the widget below.
    explicit DottedBoundary(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(platform::gui::toQColor(SystemColorScrollBars), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height; without the
        // reduction its right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QString text(const std::string& value) { return QString::fromStdString(value); }

// Lowers the slider's value to the limit when above it, then makes the limit
// its maximum, with steps of a hundredth and a tenth of it.
void limitSlider(Zbslider& slider, int32_t limit) {
    // The slider counts in int16_t, so a larger limit is held at 32767 instead of wrapping in the
    // cast.
    const auto top = static_cast<int16_t>(std::clamp<int32_t>(limit, INT16_MIN, INT16_MAX));
    if (slider.Value() > top)
        slider.setValue(top);
    slider.setMax(top);
    // A step is at least 1, or a small range could not be moved: a limit of 760 gives steps from
    // 7.6 and 76, but a limit of 40 gives 0.4 for the small one.
    slider.setSmallChange(static_cast<int16_t>(std::max(1, Whole(top * 0.01))));
    slider.setLargeChange(static_cast<int16_t>(std::max(1, Whole(top * 0.1))));
}

// The value clamped into the slider's range: lowered to its maximum when
// above it, raised to its minimum when at or below it.
int16_t sliderValue(const Zbslider& slider, int32_t value) {
    if (value > slider.Max())
        return slider.Max();
    if (value <= slider.Min())
        return slider.Min();
    // The value now lies between two int16_t bounds, so the cast loses nothing.
    return static_cast<int16_t>(value);
}

void reportPrintError(const std::string& reason) { modMain::ReportError(600, {reason}); }

// "Preview: " & device & " (" & size & ")", the device's name shortened in
// its middle where the whole would not fit the frame (a long file name).
QString previewCaption(const QGroupBox& frame, const std::string& device, const std::string& size) {
    const QString before = QStringLiteral("Preview: ");
    const QString after = text(" (" + size + ")");
    const QFontMetrics metrics(frame.font());
    // The frame's line shows on both sides of its caption.
    const int room = frame.width() - 4 * metrics.averageCharWidth() - metrics.horizontalAdvance(before + after);
    // A frame too narrow even for the fixed parts makes room negative; it then counts as 0. The
    // size after the name is not shortened.
    return before + metrics.elidedText(text(device), Qt::ElideMiddle, std::max(room, 0)) + after;
}

} // namespace

// The initialisers read services_, not the parameter, which has been moved from; that holds only
// while services_ is declared ahead of printer_ and statusBefore_. The dialog works on its own
// printer from ForOneJob, and the status text is noted before anything here changes it.
frmPrint::frmPrint(Services services, PrintRequest request, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), printer_(services_.printer.ForOneJob()),
      statusBefore_(services_.status.StatusText()), request_(std::move(request)) {
    setWindowTitle(QStringLiteral("Print Wondra!"));
    setFont(platform::gui::formFont());
    setModal(true);
    MakeControls();
    ConnectHandlers();
}

// Puts the status text back however the dialog ended, so services_.status has to outlive the
// dialog.
frmPrint::~frmPrint() { services_.status.SetStatusText(statusBefore_); }

// Creates the controls as children, which Qt deletes with their parent. It runs before
// ConnectHandlers, which needs the pointers, and before Load, which moves and resizes some of
// them.
void frmPrint::MakeControls() {
    // The width is provisional: Load narrows the dialog to the right edge of the tab strip.
    setFixedSize(platform::gui::twipsToPixelsX(16335), platform::gui::twipsToPixelsY(5670));

    frPreview = new QGroupBox(QStringLiteral("Preview"), this);
    setGeometryTwips(*frPreview, {90, 90, 4725, 5145});
    shpBack = new ShapeControl(ShapeControl::Kind::Rectangle, frPreview);
    shpBack->setFillColor(SystemColor3DDarkShadow);
    shpBack->setNoBorder();
    picPreview = new QLabel(frPreview);
    platform::gui::fillBackground(*picPreview, Qt::white);
    picPreview->move(platform::gui::twipsToPixelsX(120), platform::gui::twipsToPixelsY(240));
    // As a child of the preview, the outline is placed relative to the preview's corner and moves
    // with it.
    shpBoundary = new DottedBoundary(picPreview);
    lblSize = new QLabel(QStringLiteral("(1x1 units)"), frPreview);
    lblSize->move(platform::gui::twipsToPixelsX(120), platform::gui::twipsToPixelsY(3690));
    lblSize->adjustSize();

    ZbTabStrip1 = new ZbTabStrip(this);
    ZbTabStrip1->setFont(platform::gui::formFont());
    setGeometryTwips(*ZbTabStrip1, {4920, 240, 3225, 405});

    picTabs = new QWidget(this);
    platform::gui::fillBackground(*picTabs, Qt::white);
    setGeometryTwips(*picTabs, {4920, 660, 3225, 3135});
    shpTabsBorder = new ShapeControl(ShapeControl::Kind::Rectangle, picTabs);
    shpTabsBorder->setFillColor(White);
    shpTabsBorder->setBorderColor(TabsBorderColor);

    // Both panes start as children of the dialog; Load moves them into picTabs and centres them
    // there.
    picBasic = new QWidget(this);
    platform::gui::fillBackground(*picBasic, Qt::white);
    setGeometryTwips(*picBasic, {0, 0, 3075, 2625});
    frSize = new QGroupBox(QStringLiteral("Picture size"), picBasic);
    setGeometryTwips(*frSize, {120, 60, 2835, 1275});
    const char* sizes[] = {"Large (100%)", "Medium (75%)", "Small (50%)"};
    for (size_t i = 0; i < optSize.size(); ++i) {
        optSize[i] = new QRadioButton(QString::fromLatin1(sizes[i]), frSize);
        optSize[i]->setToolTip(QStringLiteral("Set the picture size"));
        setGeometryTwips(*optSize[i], {150, 270 + 300.0 * static_cast<double>(i), 2500, 255});
    }
    // Has to agree with the 0.75 that Load puts in PrintScale: checking a button from code does
    // not emit clicked, so the handler does not set the scale.
    optSize[1]->setChecked(true);
    shpBasicText = new ShapeControl(ShapeControl::Kind::RoundedRectangle, picBasic);
    shpBasicText->setFillColor(LightYellow);
    shpBasicText->setNoBorder();
    setGeometryTwips(*shpBasicText, {120, 1440, 2835, 1095});
    lblBasicText =
        new QLabel(QStringLiteral("This lets you quickly set the print size according to the size of your paper. The "
                                  "light-gray dotted box shows you the printable part of the paper."),
                   picBasic);
    lblBasicText->setWordWrap(true);
    setGeometryTwips(*lblBasicText, {210, 1500, 2655, 975});

    picAdvanced = new QWidget(this);
    platform::gui::fillBackground(*picAdvanced, Qt::white);
    setGeometryTwips(*picAdvanced, {0, 0, 3075, 2625});
    picAdvanced->hide();
    frAdvancedSize = new QGroupBox(QStringLiteral("Picture size (pixels)"), picAdvanced);
    setGeometryTwips(*frAdvancedSize, {120, 60, 2835, 1920});
    sldWidth = new Zbslider(frAdvancedSize);
    sldHeight = new Zbslider(frAdvancedSize);
    const char* captions[] = {"Width", "Height"};
    int row = 0;
    for (Zbslider* slider : {sldWidth, sldHeight}) {
        slider->setCaption(captions[row]);
        setGeometryTwips(*slider, {120, 300 + 840.0 * row, 2595, 720});
        // A starting range only: GetPrintAttributes lowers the maximum to what fits the paper and
        // replaces both steps.
        slider->setMin(30);
        slider->setMax(1000);
        slider->setValue(30);
        slider->setLargeChange(10);
        slider->setSmallChange(1);
        ++row;
    }

    frScaleMode = new QGroupBox(QStringLiteral("Display scale"), this);
    setGeometryTwips(*frScaleMode, {4920, 4110, 1785, 1125});
    const char* units[] = {"Centimeters", "Millimeters", "Inches"};
    for (size_t i = 0; i < optScaleMode.size(); ++i) {
        optScaleMode[i] = new QRadioButton(QString::fromLatin1(units[i]), frScaleMode);
        // The button carries its unit's code as text; the click handler reads it back into
        // DisplayScaleMode.
        optScaleMode[i]->setProperty("Tag", QString::number(DisplayUnits[i]));
        // The first below the frame's line, as in the size frame.
        setGeometryTwips(*optScaleMode[i], {120, 270 + 270.0 * static_cast<double>(i), 1545, 255});
    }
    optScaleMode[0]->setChecked(true);

    cmdSelect = new QPushButton(QStringLiteral("Setup"), this);
    cmdSelect->setToolTip(QStringLiteral("Set up or change your printer"));
    setGeometryTwips(*cmdSelect, {6870, 3990, 1245, 375});
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    setGeometryTwips(*cmdPrint, {6870, 4800, 1245, 375});
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    setGeometryTwips(*cmdCancel, {6870, 5220, 1245, 375});
    // Keeps these buttons from becoming the dialog's default by taking the focus.
    for (QPushButton* button : {cmdSelect, cmdPrint, cmdCancel})
        button->setAutoDefault(false);
    NameControls({{frPreview, "frPreview"},
                  {picPreview, "picPreview"},
                  {shpBoundary, "shpBoundary"},
                  {shpBack, "shpBack"},
                  {lblSize, "lblSize"},
                  {ZbTabStrip1, "ZbTabStrip1"},
                  {picTabs, "picTabs"},
                  {shpTabsBorder, "shpTabsBorder"},
                  {picBasic, "picBasic"},
                  {frSize, "frSize"},
                  {optSize[0], "optSize"},
                  {optSize[1], "optSize"},
                  {optSize[2], "optSize"},
                  {shpBasicText, "shpBasicText"},
                  {lblBasicText, "lblBasicText"},
                  {picAdvanced, "picAdvanced"},
                  {frAdvancedSize, "frAdvancedSize"},
                  {sldWidth, "sldWidth"},
                  {sldHeight, "sldHeight"},
                  {frScaleMode, "frScaleMode"},
                  {optScaleMode[0], "optScaleMode"},
                  {optScaleMode[1], "optScaleMode"},
                  {optScaleMode[2], "optScaleMode"},
                  {cmdSelect, "cmdSelect"},
                  {cmdPrint, "cmdPrint"},
                  {cmdCancel, "cmdCancel"}});
}

// The option handlers store the choice in sheet_ first and redraw after, since DrawPreview reads
// its input from there. The redraw runs through Guarded, so a failing one is reported and the
// dialog stays open.
void frmPrint::ConnectHandlers() {
    for (size_t i = 0; i < optSize.size(); ++i)
        connect(optSize[i], &QRadioButton::clicked, this, guardedCommand([this, i] {
                    sheet_.PrintScale = PrintScales[i];
                    Guarded([this] { DrawPreview(); });
                }));
    for (size_t i = 0; i < optScaleMode.size(); ++i)
        connect(optScaleMode[i], &QRadioButton::clicked, this, guardedCommand([this, i] {
                    sheet_.DisplayScaleMode =
                        static_cast<int16_t>(optScaleMode[i]->property("Tag").toString().toShort());
                    Guarded([this] { DrawPreview(); });
                }));
    connect(ZbTabStrip1, &ZbTabStrip::TabSelected, this, [this](int16_t& Index) { TabSelected(Index); });
    for (Zbslider* slider : {sldWidth, sldHeight})
        connect(slider, &Zbslider::Change, this, [this] {
            // Set while the code itself moves the sliders; without this test DrawPreview, which
            // sets them on the Basic tab, could call itself again.
            if (!updatingSliders_)
                Guarded([this] { DrawPreview(); });
        });
    connect(cmdSelect, &QPushButton::clicked, this, guardedCommand([this] { Guarded([this] { SetupPrinter(); }); }));
    connect(cmdPrint, &QPushButton::clicked, this, guardedCommand([this] {
                // PrintNow is also true for a print that failed, so the dialog closes then too and
                // Ask finds the reason in failure_. After a cancel the dialog stays open for
                // another try.
                if (PrintNow())
                    accept();
            }));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs a step and reports what it throws as a message instead of letting it out into the event
// loop. Nothing is rolled back: sheet_ keeps what the step had changed before it failed.
void frmPrint::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const RunTimeError& error) {
        reportPrintError(error.description());
    } catch (const std::exception& error) {
        reportPrintError(error.what());
    }
}

// Index 0 is the Basic tab and any other value counts as Advanced. The index itself is stored, so
// AdvancedMode is compared with 0 elsewhere.
void frmPrint::TabSelected(int16_t Index) {
    picBasic->setVisible(Index == 0);
    picAdvanced->setVisible(Index != 0);
    sheet_.AdvancedMode = Index;
    Guarded([this] { DrawPreview(); });
}

// ---- Loading

platform::Outcome<> frmPrint::Ask() {
    // A failed Load has already shown its message, and the dialog is then not opened at all.
    if (!Load())
        return platform::Outcome<>::Failed(failure_.value_or(""));
    if (exec() != QDialog::Accepted)
        return platform::Outcome<>::Cancelled();
    // The dialog was accepted, which says only that a print was attempted; failure_ tells whether
    // it succeeded.
    if (failure_)
        return platform::Outcome<>::Failed(*failure_);
    return platform::Outcome<>::Done();
}

// Finishes the layout, then reads the printer and draws the first preview. An exception from any
// step ends up in failure_, is reported once and makes the result false.
bool frmPrint::Load() {
    try {
        ZbTabStrip1->setTabs(2);
        ZbTabStrip1->setTabHeight(360);
        ZbTabStrip1->setTabWidth(1200);
        ZbTabStrip1->setCaption(0, "Basic");
        ZbTabStrip1->setCaption(1, "Advanced");
        ZbTabStrip1->Show();

        // The strip is measured after its tabs are set and it was shown, and the panel, its border
        // and the dialog's width follow from that measurement.
        const TwipsRect strip = geometryTwips(*ZbTabStrip1);
        const TwipsRect tabs = geometryTwips(*picTabs);
        setGeometryTwips(*picTabs, {strip.left, strip.top + strip.height, strip.width, tabs.height});
        setGeometryTwips(*shpTabsBorder, {0, 0, strip.width, tabs.height});
        // Leaves ten pixels to the right of the strip: with the strip at 4920, 3225 wide and 15
        // twips per pixel, the dialog becomes 8295 twips wide.
        setFixedWidth(platform::gui::twipsToPixelsX(strip.left + strip.width + 10 * tx()));
        for (QWidget* pane : {picBasic, picAdvanced}) {
            // Qt hides a widget when its parent changes, so the visibility is set again at the end
            // of the loop.
            pane->setParent(picTabs);
            const TwipsRect at = geometryTwips(*pane);
            // Centres the pane: one of 3075 by 2625 in a panel of 3225 by 3135 goes to 75, 255.
            setGeometryTwips(*pane, {(strip.width - at.width) / 2, (tabs.height - at.height) / 2, at.width, at.height});
            pane->setVisible(pane == picBasic);
        }

        // For anything but artwork one slider stands for both sides, so it is renamed "Size" and
        // the other is hidden.
        if (!request_.AsArtWork) {
            sldWidth->setCaption("Size");
            sldHeight->hide();
        }
        sheet_.DisplayScaleMode = PrintLayout::Centimeters;
        ReadSheet();
        GetPrintAttributes();
        sheet_.PrintScale = 0.75;
        DrawPreview();
        return true;
    } catch (const RunTimeError& error) {
        failure_ = error.description();
    } catch (const std::exception& error) {
        failure_ = error.what();
    }
    reportPrintError(*failure_);
    return false;
}

// Reads paper and margins in twips. The unprintable border is split evenly between opposite sides:
// paper 11900 wide with 11400 printable gives a margin of 250.
void frmPrint::ReadSheet() {
    const modMain::PrinterFacts facts = printer_->Facts();
    sheet_.PageWidth = Whole(facts.PaperWidth);
    sheet_.PageHeight = Whole(facts.PaperHeight);
    sheet_.MarginX = (facts.PaperWidth - facts.PrintableWidth) / 2;
    sheet_.MarginY = (facts.PaperHeight - facts.PrintableHeight) / 2;
}

// Takes over the printer's properties and derives the printable area from the page and margins, so
// ReadSheet has to come first: 11900 - 2 * 250 gives 11400 again. The sliders are then limited to
// that area.
void frmPrint::GetPrintAttributes() {
    try {
        const modMain::PrinterFacts facts = printer_->Facts();
        sheet_.PrintOrientation = facts.Orientation;
        sheet_.PrinterDevice = facts.DeviceName;
        frPreview->setToolTip(text(facts.OutputFile));
        sheet_.ColorPrinter = facts.Color;
        sheet_.PrintAreaWidth = sheet_.PageWidth - 2 * sheet_.MarginX;
        sheet_.PrintAreaHeight = sheet_.PageHeight - 2 * sheet_.MarginY;
        // Both callers redraw the preview next, so a lowered value does not
        // redraw it now.
        const QScopedValueRollback updating(updatingSliders_, true);
        if (request_.AsArtWork) {
            limitSlider(*sldWidth, Whole(sheet_.PrintAreaWidth / tx()));
            limitSlider(*sldHeight, Whole(sheet_.PrintAreaHeight / ty()));
        } else {
            // One value serves as both width and height here, so the shorter side sets the limit:
            // an area of 11400 by 16200 at 15 twips per pixel allows 760. The hidden height slider
            // keeps its own range.
            limitSlider(*sldWidth,
                        Whole(sheet_.PrintAreaWidth > sheet_.PrintAreaHeight ? sheet_.PrintAreaHeight / ty()
                                                                             : sheet_.PrintAreaWidth / tx()));
        }
    } catch (const RunTimeError& error) {
        // Adds the place and the device to the message. When Facts itself failed, PrinterDevice
        // still holds the name from the last successful read.
        throw RunTimeError(600, error.description() + "\r (GetPrintAttributes - " + sheet_.PrinterDevice + ")");
    }
}

// ---- Preview

void frmPrint::DrawPreview() {
    // Rebuilds the whole preview from sheet_ and, on the Advanced tab, the sliders: the box and
    // its scales, the resized picture, the centred drawing and the captions. The page sizes are
    // divisors, so they have to be read and nonzero before this runs.
    const double W = sheet_.PrintAreaWidth;
    const double H = sheet_.PrintAreaHeight;
    const PrintLayout::Size box = PrintLayout::PreviewBox(W, H);
    picPreview->resize(platform::gui::twipsToPixelsX(box.width), platform::gui::twipsToPixelsY(box.height));
    // The size is read back from the widget in whole pixels, so the scales fit the preview as it
    // really is and not the requested box. A scale is preview twips per paper twip, about 0.4 in
    // the examples below.
    const double innerWidth = picPreview->width() * tx();
    const double innerHeight = picPreview->height() * ty();
    sheet_.PreviewScaleX = innerWidth / sheet_.PageWidth;
    sheet_.PreviewScaleY = innerHeight / sheet_.PageHeight;

    const TwipsRect at = geometryTwips(*picPreview);
    // The shadow is the preview's size, moved four pixels right and down and kept behind it.
    setGeometryTwips(*shpBack, {at.left + 4 * tx(), at.top + 4 * ty(), at.width, at.height});
    shpBack->lower();
    setGeometryTwips(*shpBoundary, {sheet_.MarginX * sheet_.PreviewScaleX, sheet_.MarginY * sheet_.PreviewScaleY,
                                    W * sheet_.PreviewScaleX, H * sheet_.PreviewScaleY});
    // Two pixels below the shadow, which itself ends four pixels below the preview.
    lblSize->move(lblSize->x(), platform::gui::twipsToPixelsY(at.top + 4 * ty() + at.height + 2 * ty()));

    // The preview is resized here, not by the image server, so that it keeps
    // up with a dragged slider.
    QImage resized;
    const int32_t method = PrintResizeMethod(request_.AsArtWork, sheet_.AdvancedMode != 0);
    // Basic sizes the picture as a share of the printable area: 11400 twips at 0.75 and 15 twips
    // per pixel are 570 printed pixels, and at a preview scale of 0.4 the bound is 228.
    if (sheet_.AdvancedMode == 0) {
        resized =
            ResizedForPreview(request_.PrintPicture.image(), Whole(W * sheet_.PrintScale / tx() * sheet_.PreviewScaleX),
                              Whole(H * sheet_.PrintScale / ty() * sheet_.PreviewScaleY), method);
    } else {
        // Only artwork has a height of its own; other pictures get the size slider's value for
        // both sides. A value of 600 at a scale of 0.4 becomes 240 preview pixels.
        const double height = request_.AsArtWork ? sldHeight->Value() : sldWidth->Value();
        resized = ResizedForPreview(request_.PrintPicture.image(), Whole(sldWidth->Value() * sheet_.PreviewScaleX),
                                    Whole(height * sheet_.PreviewScaleY), method);
    }
    // For a printer without colour the preview is turned grey as well, which takes a call to
    // services_.server at every redraw.
    const platform::gui::Picture shown = sheet_.ColorPrinter
                                             ? platform::gui::Picture(resized)
                                             : MakeGrayscale(platform::gui::Picture(resized).fileBytes());
    // Measured on the picture that was made, which may differ from the size asked for.
    const double pw = tx() * shown.widthPixels();
    const double ph = ty() * shown.heightPixels();

    QImage canvas(picPreview->size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Half the space left over on each side, in whole pixels: a 3000-twip picture in a 4500-twip
    // preview starts at 750 / 15 = 50.
    painter.drawImage(QPointF(Whole((innerWidth - pw) / 2 / tx()), Whole((innerHeight - ph) / 2 / ty())),
                      shown.image());
    // Painting has to be finished before the canvas is converted to a pixmap.
    painter.end();
    picPreview->setPixmap(QPixmap::fromImage(canvas));

    frPreview->setTitle(
        previewCaption(*frPreview, sheet_.PrinterDevice, FormatSize(sheet_.PageWidth, sheet_.PageHeight)));
    // Dividing by the preview scale leads back to the size on paper: 228 pixels are 3420 twips,
    // and 3420 / 0.4 gives 8550, which is 0.75 of 11400.
    lblSize->setText(text(
        "Print area: " + FormatSize(W, H) + ", picture size: " +
        FormatSize(static_cast<double>(static_cast<int64_t>(pw / sheet_.PreviewScaleX)), ph / sheet_.PreviewScaleY)));
    lblSize->adjustSize();

    // On the Advanced tab the sliders are the input, so writing to them there would work against
    // the user's drag.
    if (sheet_.AdvancedMode == 0) {
        // The sliders take the picture's printed size in pixels, which the
        // Advanced tab then starts from.
        const QScopedValueRollback updating(updatingSliders_, true);
        // Continues the example: 8550 twips / 15 gives 570, brought into the slider's range before
        // it is set.
        sldWidth->setValue(sliderValue(*sldWidth, Whole(pw / sheet_.PreviewScaleX / tx())));
        sldHeight->setValue(sliderValue(*sldHeight, Whole(ph / sheet_.PreviewScaleY / ty())));
    }
}

// Uses the unit chosen at the time of the call, so a change of unit needs no more than a redraw.
std::string frmPrint::FormatSize(double Width, double Height) const {
    return PrintLayout::FormatSize(Width, Height, sheet_.DisplayScaleMode);
}

platform::gui::Picture frmPrint::MakeGrayscale(const std::string& ImageText) {
    // The leading :: is needed: inside the class the plain name finds this method, which takes one
    // argument.
    return ::MakeGrayscale(ImageText, services_.server);
}

// ---- Printer set-up and the job

void frmPrint::SetupPrinter() {
    // When the printer dialog does not confirm, sheet_ and the preview stay as they were.
    if (!printer_->ShowPrinter("Select printer", this))
        return;
    // A new paper has its own printable area: the margins are read again.
    ReadSheet();
    GetPrintAttributes();
    DrawPreview();
}

// Prints with a printer made for this one job. The result tells the caller whether to close the
// dialog: false when the user cancelled the choice of output or the job, true when the print went
// through or failed.
bool frmPrint::PrintNow() {
    // A print to a file is named before any work, and never replaces a file
    // unasked; the name stays with this job until it went ahead.
    const std::unique_ptr<modMain::ProgramPrinter> printer = printer_->ForOneJob();
    if (!printer->ChooseOutput(this))
        return false;
    // What the job needs from the dialog is copied here first, so the job itself reads neither the
    // controls nor sheet_.
    PrintJobSettings settings;
    settings.picture = request_.PrintPicture;
    settings.asArtWork = request_.AsArtWork;
    settings.markCorner = request_.MarkPlace;
    settings.advanced = sheet_.AdvancedMode != 0;
    settings.printScale = sheet_.PrintScale;
    settings.sliderWidth = sldWidth->Value();
    settings.sliderHeight = sldHeight->Value();
    settings.printAreaWidth = sheet_.PrintAreaWidth;
    settings.printAreaHeight = sheet_.PrintAreaHeight;
    settings.landscape = sheet_.PrintOrientation != 1;
    settings.colorPrinter = sheet_.ColorPrinter;
    // Slider values count screen pixels, so the screen's twips per pixel go with them; painting
    // the sheet uses the printer's own figures from facts.
    settings.screenTwipsPerPixelX = tx();
    settings.screenTwipsPerPixelY = ty();
    const MarkPictures marks = MarkPictures::Of(services_.marks);
    // Read from this job's printer after the output was chosen, because OutputFile decides below
    // where the sheet is painted.
    const modMain::PrinterFacts facts = printer->Facts();
    const std::string credit = modMain::CreditLine();
    // Qt paints a PDF file on any thread, so a print to a file is painted by
    // the job; a printer's sheet is painted here once the job has made the
    // picture ready.
    const bool paintedByJob = !facts.OutputFile.empty();
    // Shared by both ways of painting. It captures the local variables by reference, so it must
    // not be used after PrintNow returns. The job passes its steps; painting done here passes null
    // and has no cancel check.
    const auto printSheet = [&](const PreparedSheet& sheet, modMain::JobSteps* steps) {
        return printer->PrintSheet([&](QPainter& painter) {
            PaintSheet(painter, sheet, facts.TwipsPerPixelX, facts.TwipsPerPixelY, credit);
            // A cancel while the sheet was painted sends nothing.
            if (steps)
                steps->Check();
        });
    };

    std::optional<std::string> failure;
    bool cancelled = false;
    {
        // The guard lives in this inner block, so the busy state has ended before an error message
        // is shown.
        const modMain::BusyGuard busy(services_.busy);
        try {
            // Declared outside the job so that the prepared sheet is still there when it is
            // painted after Run returns.
            std::optional<PreparedSheet> sheet;
            platform::Outcome<> printed = services_.jobs.ForDialog().Run(
                {[&](modMain::JobSteps& steps) {
                     // Every picture step is done before the printer begins,
                     // so a failure in one prints nothing.
                     sheet = PrepareSheet(steps, settings, marks, services_.server);
                     if (paintedByJob) {
                         steps.Next();
                         // The job's function returns no value, so a failed print leaves it as an
                         // exception carrying the reason.
                         if (const platform::Outcome<> sent = printSheet(*sheet, &steps); !sent)
                             throw modMain::JobFailed{sent.Reason()};
                     }
                 },
                 [](int step) { return std::string(step == 1 ? "Preparing to print..." : "Printing..."); }});
            // An outcome is done, failed or cancelled, so one that is neither done nor failed was
            // cancelled. This is taken from the job before printed can be overwritten by the
            // painting below.
            cancelled = !printed && !printed.IsFailed();
            if (printed && !paintedByJob) {
                services_.status.SetStatusText("Printing...");
                printed = printSheet(*sheet, nullptr);
            }
            if (printed.IsFailed())
                failure = printed.Reason();
        } catch (const RunTimeError& error) {
            failure = error.description();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // Reached after a failure too, since the exceptions handled above end in failure and not
        // in an early exit.
        services_.status.SetStatusText(statusBefore_);
    }
    // The set-up goes back to services_.printer after a failed print as well; a cancelled one
    // leaves it untouched.
    if (!cancelled)
        services_.printer.KeepSetUpOf(*printer);
    // Replaces the result of any earlier attempt, with nothing when this one succeeded. Ask reads
    // it once the dialog has closed, so its failure reason has already been shown here.
    failure_ = failure;
    if (failure)
        reportPrintError(*failure);
    return !cancelled;
}
