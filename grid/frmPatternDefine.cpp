/*
 * Lets the user pick the size and colour of a new grid and shows them in a preview. Ask() stores
 * the starting values and shows the dialog; the show event then runs activate(), which corrects
 * the sizes and fills the controls. Slider moves only note the time, and Timer1 redraws when they
 * have paused, while a palette colour redraws at once. The chosen sizes live in the sliders until
 * confirm() copies them into the fields that Ask() returns.
 */
#include "grid/frmPatternDefine.h"

#include "core/services/PatternPicture.h"
#include "core/services/modGlobal.h"
#include "core/ui/MainWindowRoles.h"
#include "grid/Palette.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/widgets/FormControls.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>

using platform::gui::setGeometryTwips;

namespace {

constexpr int64_t TicksPerMs = 10000; // a Currency counts ten-thousandths

} // namespace

frmPatternDefine::frmPatternDefine(Services services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      services_(std::move(services)) {
    // Empty functions are replaced here, so the rest of the class calls clock and showModal
    // without checking them.
    if (!services_.clock)
        services_.clock = modGlobal::GetSystemTimeMs;
    if (!services_.showModal)
        services_.showModal = [](QDialog& dialog) { dialog.exec(); };
    setObjectName(QStringLiteral("frmPatternDefine"));
    setWindowTitle(QStringLiteral("New grid"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    platform::gui::resizeTwips(*this, 9195, 6435);
    setFixedSize(size());

    frTile = new QGroupBox(QStringLiteral("Your design"), this);
    frTile->setObjectName(QStringLiteral("frTile"));
    setGeometryTwips(*frTile, {60, 0, 9105, 6375});

    picTile = new imaging::PictureArea(frTile);
    picTile->setObjectName(QStringLiteral("picTile"));
    picTile->surface().setScaleMode(platform::gui::ScaleMode::Pixels);
    platform::gui::moveTwips(*picTile, 120, 210);
    picTile->setSizeTwips(PreviewTwips, PreviewTwips);

    // The sliders get their minimum of 1 here and their maximum and value in activate(). They are
    // connected before that, which is why sliderChanged() has to ignore changes made during
    // set-up.
    sldWidth = makeSlider(
        frTile,
        {.name = "sldWidth", .caption = "Width", .toolTip = "Set the width of the design", .min = 1, .largeChange = 4},
        {6210, 120, 2775, 720});
    sldHeight = makeSlider(frTile,
                           {.name = "sldHeight",
                            .caption = "Height",
                            .toolTip = "Set the height of the design",
                            .min = 1,
                            .largeChange = 4},
                           {6210, 840, 2775, 720});
    connect(sldWidth, &Zbslider::Change, this, &frmPatternDefine::sliderChanged);
    connect(sldHeight, &Zbslider::Change, this, &frmPatternDefine::sliderChanged);

    Palette1 = new Palette(services_.palette, frTile);
    Palette1->setObjectName(QStringLiteral("Palette1"));
    setGeometryTwips(*Palette1, {6180, 1680, 2805, 1575});
    connect(Palette1, &Palette::NewCurrentColor, this, &frmPatternDefine::paletteColor);
    connect(Palette1, &Palette::StatusChange, this,
            [this](const std::string& status) { services_.status.SetStatusText(status); });

    // Running from the start: the preview is drawn once more soon after
    // the dialog opens.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &frmPatternDefine::timerTick);
    Timer1->start();

    cmdOK = platform::gui::makeButton(this, "cmdOK", "&OK", {7770, 5460, 1245, 375});
    cmdCancel = platform::gui::makeButton(this, "cmdCancel", "&Cancel", {7800, 5880, 1215, 375});
    connect(cmdOK, &QPushButton::clicked, this, &frmPatternDefine::confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The fields must be filled before the dialog is shown, because activate() reads them from within
// the show event. A cancelled dialog leaves ok_ false and gives nothing.
std::optional<NewGridChoice> frmPatternDefine::Ask(const NewGridChoice& start) {
    gridWidth_ = start.GridWidth;
    gridHeight_ = start.GridHeight;
    currentColor_ = start.Color;
    ok_ = false;
    // The timer stops itself after a redraw, so it has to be started again for each use of the
    // dialog.
    Timer1->start();
    services_.showModal(*this);
    if (!ok_)
        return std::nullopt;
    // The sizes were written by confirm(); the colour has been kept current by paletteColor().
    return NewGridChoice{gridWidth_, gridHeight_, currentColor_};
}

const platform::gui::DrawSurface& frmPatternDefine::Preview() const { return picTile->surface(); }

void frmPatternDefine::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Activating again then would put the sliders back to the starting sizes and lose
    // the user's moves.
    if (!event->spontaneous())
        activate();
}

void frmPatternDefine::activate() {
    ok_ = false;
    {
        // Slider changes and the strip's announcement of its colour while
        // it is shown are the set-up's own.
        const QScopedValueRollback<bool> initialising(initialising_, true);
        picTile->surface().setBackColor(currentColor_);
        // Sizes of 0 and 151 both become 32, while 1 and 150 are kept.
        if (gridWidth_ <= 0 || gridWidth_ > MaxSide)
            gridWidth_ = StartSide;
        if (gridHeight_ <= 0 || gridHeight_ > MaxSide)
            gridHeight_ = StartSide;
        cellSize_ = modMain::FitPatternPreview(gridWidth_, gridHeight_, picTile->surface(), PreviewTwips);
        // The maximum is set before the value, so that a side of up to 150 is in range when it
        // arrives.
        sldHeight->setMax(MaxSide);
        sldHeight->setValue(gridHeight_);
        sldWidth->setMax(MaxSide);
        sldWidth->setValue(gridWidth_);
        sldWidth->setFocus();
        Palette1->CellSize = PaletteCellSize;
        Palette1->Show();
        Palette1->CurrentColor = currentColor_;
    }
    // The handlers ignored every change made above, so the first drawing is asked for here.
    RedrawPreview();
}

// Takes the sizes from the sliders, since gridWidth_ and gridHeight_ keep the starting values
// until confirm(). The surface is fitted first, then the widget follows its size, and the cells
// are drawn with the new cell size.
void frmPatternDefine::RedrawPreview() {
    const int16_t width = sldWidth->Value();
    const int16_t height = sldHeight->Value();
    platform::gui::DrawSurface& preview = picTile->surface();
    cellSize_ = modMain::FitPatternPreview(width, height, preview, PreviewTwips);
    picTile->resize(preview.widthPixels(), preview.heightPixels());
    picDraw_.setBackColor(currentColor_);
    int16_t columnStep = -1;
    modMain::DrawPatternGrid(true, &picDraw_, preview, width, height, cellSize_, columnStep, services_.gridLineColor);
}

void frmPatternDefine::sliderChanged() {
    if (initialising_)
        return;
    // Each move renews this time, so a long drag keeps putting the redraw off until it pauses.
    lastSliderChange_ = services_.clock();
    Timer1->start();
}

void frmPatternDefine::timerTick() {
    // The difference must exceed 250 x 10000 = 2500000 units. After a move at 1000 ms, a tick at
    // 1250 ms still waits and one at 1260 ms redraws.
    if (services_.clock().tenThousandths - lastSliderChange_.tenThousandths <= RedrawDelayMs * TicksPerMs)
        return;
    Timer1->stop();
    RedrawPreview();
}

void frmPatternDefine::paletteColor(int32_t color) {
    if (initialising_)
        return;
    // A redraw still pending for a slider move can be dropped, because the one below reads the
    // sliders too.
    Timer1->stop();
    currentColor_ = color;
    RedrawPreview();
}

void frmPatternDefine::confirm() {
    ok_ = true;
    // Read straight from the sliders, so a move that the preview has not caught up with still
    // counts.
    gridWidth_ = sldWidth->Value();
    gridHeight_ = sldHeight->Value();
    accept();
}
