/*
 * Places an imported picture on a grid of cells, runs the user's edits on it, and flattens grid
 * and picture to one pixel a cell. Loading fills two forms: source_, the image text that resizing
 * starts from, and working_, the picture as edited so far, which picPicture shows at cell_ screen
 * pixels to a picture pixel. Image steps go through AsJob, where an empty result means cancelled
 * and an exception means failed; working_ takes the new picture only once the job has delivered
 * it. Load comes before the commands, as it sets cell_ and the background. Accept fills result_,
 * which Ask returns after the dialog closes.
 */
#include "artwork/frmImportPicture.h"

#include "artwork/ImportPictureBox.h"
#include "artwork/model/ImportPlacement.h"
#include "core/services/PatternPicture.h"
#include "core/services/modImgUtils.h"
#include "core/ui/Jobs.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageThumb.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/DrawSurface.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QGroupBox>
#include <QPushButton>
#include <algorithm>
#include <utility>

using artwork::PictureSide;
using platform::gui::makeButton;
using platform::gui::makeFrame;
using platform::gui::setGeometryTwips;

namespace {

// Side of the square the grid is shown in. It is both the first size of PicGrid and the limit
// handed to FitPatternPreview, so the two must stay the same.
constexpr int16_t PlacementTwips = 6000;
// Plain scaling to exactly the size asked.
constexpr int32_t ExactPlain = 0;
// In degrees; Rotate uses it once for one direction and three times, 270, for the other.
constexpr int32_t QuarterTurn = 90;

// The small yellow square between the arrow buttons.
void yellowSquare(QWidget* parent, const platform::gui::TwipsRect& at) {
    // The parent owns the square and deletes it, so no pointer is kept. A plain child widget
    // paints no background of its own, hence the auto fill before the palette colour can show.
    auto* square = new QWidget(parent);
    square->setAutoFillBackground(true);
    QPalette colours = square->palette();
    colours.setColor(QPalette::Window, Qt::yellow);
    square->setPalette(colours);
    setGeometryTwips(*square, at);
}

} // namespace

// The three window roles, and the jobs inside the services, are held by reference and must outlive
// the dialog. grid_ is initialised from request_, not from the moved-from parameter, which works
// because request_ is declared before it. The window hints leave just a title and a close button.
// No picture is loaded here; that waits for Load.
frmImportPicture::frmImportPicture(modMain::MainWindowBusy& busy, modMain::MainWindowStatus& status,
                                   modMain::MainWindowNewGrid& newGrid, ImportPictureServices services,
                                   ImportRequest request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      busy_(busy), status_(status), newGrid_(newGrid), services_(std::move(services)), request_(std::move(request)),
      grid_(request_.Grid) {
    setObjectName(QStringLiteral("frmImportPicture"));
    setWindowTitle(QStringLiteral("Import picture"));
    setFont(platform::gui::formFont());
    setModal(true);
    makeControls();
}

frmImportPicture::~frmImportPicture() = default;

// Callers let their work write to local variables by reference and read them afterwards, so this
// relies on RunForResult not returning before the work has ended. An empty optional is a cancel;
// failures reach the callers as exceptions, which they catch around the call. The return type is
// deduced, so the definition has to stand above its first use.
template <class Work>
auto frmImportPicture::AsJob(Work work) {
    // The busy state stays as the caller has it: the dialog is modal, and
    // the job drops input to it meanwhile.
    return modMain::RunForResult(
               services_.jobs.ForDialog(),
               [&](modMain::JobSteps& steps) { return work(steps.Server(services_.imageServer), steps); })
        .Value();
}

void frmImportPicture::makeControls() {
    frGrid = makeFrame(this, "frGrid", "Your picture", {120, 60, 6240, 6420});
    PicGrid = new imaging::PictureArea(frGrid);
    PicGrid->setObjectName(QStringLiteral("PicGrid"));
    // SetupGrid and Accept paint on this surface in pixel coordinates, multiples of cell_, so the
    // scale mode has to be pixels.
    PicGrid->surface().setScaleMode(platform::gui::ScaleMode::Pixels);
    PicGrid->surface().setBackColor(platform::gui::colorValue(0xE0, 0xE0, 0xE0));
    PicGrid->move(platform::gui::twipsToPixelsX(120), platform::gui::twipsToPixelsY(240));
    PicGrid->setSizeTwips(PlacementTwips, PlacementTwips);
    picPicture = new ImportPictureBox(PicGrid);
    picPicture->setObjectName(QStringLiteral("picPicture"));
    // Hidden until PlacePicture has something to show. Accept tests this same flag to decide
    // whether a picture is drawn at all.
    picPicture->hide();
    // Which sides can be cropped depends on where the box lies, so the buttons are worked out
    // again when a drag ends.
    connect(picPicture, &ImportPictureBox::DragEnded, this, &frmImportPicture::UpdateCropButtons);

    makeOptions();

    cmdOK = makeButton(this, "cmdOK", "&OK", {6480, 6060, 1560, 420}, platform::gui::NoAutoDefault);
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", {8400, 6060, 1560, 420}, platform::gui::NoAutoDefault);
    // Goes to Accept and not to QDialog::accept, because the result must be composed first and a
    // failed or cancelled composition has to leave the dialog open.
    connect(cmdOK, &QPushButton::clicked, this, &frmImportPicture::Accept);
    // Escape and the close box end the dialog the same way.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(platform::gui::twipsToPixelsX(10080), platform::gui::twipsToPixelsY(6660));
}

void frmImportPicture::makeOptions() {
    frOptions = makeFrame(this, "frOptions", "Picture options", {6480, 60, 3480, 5880});

    frSize = makeFrame(frOptions, "frSize", "Picture size", {120, 240, 3240, 1440});
    // Percent of the size now shown, not of the picture as loaded: ResizePicture puts it back to
    // 100 after each resize and also replaces the maximum set here.
    sldSize = makeSlider(frSize,
                         {.name = "sldSize",
                          .caption = "Size %",
                          .toolTip = "How much to resize the picture",
                          .min = 50,
                          .max = 200,
                          .value = 100,
                          .largeChange = 5},
                         {120, 240, 3000, 720});
    cmdResize = makeButton(frSize, "cmdResize", "Resize", {1920, 990, 1200, 360},
                           {.toolTip = "Resize the picture", .autoDefault = false});
    connect(cmdResize, &QPushButton::clicked, this, &frmImportPicture::ResizePicture);

    // The arrows of the symbol font the buttons once used, as text.
    frCrop = makeFrame(frOptions, "frCrop", "Crop picture", {120, 1800, 1560, 1740});
    // The arrows, tags and places run parallel to cmdCrop in the order top, right, bottom, left.
    // The index goes on to Crop, is cast to PictureSide in CropSide and picks the state in
    // UpdateCropButtons, so a new order here must be followed there.
    const std::array<const char*, 4> cropArrows{"↑", "→", "↓", "←"};
    const std::array<const char*, 4> cropTags{"Top", "Right", "Bottom", "Left"};
    const std::array<platform::gui::TwipsRect, 4> cropPlaces{{
        {585, 270, 390, 390},
        {1020, 720, 390, 390},
        {585, 1170, 390, 390},
        {150, 720, 390, 390},
    }};
    for (size_t side = 0; side < cmdCrop.size(); ++side) {
        cmdCrop[side] = makeButton(frCrop, "cmdCrop", cropArrows[side], cropPlaces[side], platform::gui::NoAutoDefault);
        cmdCrop[side]->setProperty("Tag", QString::fromLatin1(cropTags[side]));
        // The index is captured by value; a reference to the loop variable would dangle by the
        // time the button is clicked.
        connect(cmdCrop[side], &QPushButton::clicked, this, [this, side] { Crop(static_cast<int>(side)); });
    }
    yellowSquare(frCrop, {645, 780, 270, 270});

    frRotate = makeFrame(frOptions, "frRotate", "Rotate picture", {1800, 1800, 1560, 1740});
    // Index 0 is the left button with the down arrow, index 1 the right one with the up arrow.
    // Rotate derives the angle from this index alone.
    const std::array<const char*, 2> rotateArrows{"↓", "↑"};
    const std::array<const char*, 2> rotateTags{"Bottom", "Top"};
    const std::array<platform::gui::TwipsRect, 2> rotatePlaces{{{150, 720, 390, 390}, {1020, 720, 390, 390}}};
    for (size_t turn = 0; turn < cmdRotate.size(); ++turn) {
        cmdRotate[turn] = makeButton(frRotate, "cmdRotate", rotateArrows[turn], rotatePlaces[turn],
                                     {.toolTip = "Rotate the picture 90 in this direction", .autoDefault = false});
        cmdRotate[turn]->setProperty("Tag", QString::fromLatin1(rotateTags[turn]));
        connect(cmdRotate[turn], &QPushButton::clicked, this, [this, turn] { Rotate(static_cast<int>(turn)); });
    }
    yellowSquare(frRotate, {645, 780, 270, 270});

    cmdReset = makeButton(frOptions, "cmdReset", "Reset", {120, 3660, 1200, 360},
                          {.toolTip = "Start over again", .autoDefault = false});
    connect(cmdReset, &QPushButton::clicked, this, &frmImportPicture::Reset);
    sldTransparency = makeSlider(frOptions,
                                 {.name = "sldTransparency",
                                  .caption = "Transparency %",
                                  .toolTip = "Set how transparent the picture wil be",
                                  .min = 0,
                                  .max = 100,
                                  .value = 0,
                                  .largeChange = 5},
                                 {120, 4140, 3240, 720});
    cmdNew = makeButton(frOptions, "cmdNew", "&New grid...", {120, 5040, 1560, 360}, platform::gui::NoAutoDefault);
    connect(cmdNew, &QPushButton::clicked, this, &frmImportPicture::ChooseNewGrid);
}

// Clears what an earlier run left behind, so a second call starts from the request again. It
// returns false without a picture or after a cancelled load. A load that fails reports its message
// and still returns true, so the dialog opens with the bare grid.
bool frmImportPicture::Load() {
    result_.reset();
    grid_ = request_.Grid;
    choseNewGrid_ = false;
    if (request_.ImportPicture.isEmpty())
        return false;
    // Offered by ChooseNewGrid as the first colour for a new grid.
    drawingColor_ = grid_.GridBackground;
    background_ = request_.DesignPicture;
    // A hidden slider still counts: Accept reads its value either way, which is 0 unless something
    // has set it.
    sldTransparency->setVisible(request_.ShowTransparency);
    return SetupGrid();
}

// Only Accept sets result_ and Load has just cleared it, so every other way of closing the dialog
// returns nothing.
std::optional<ImportResult> frmImportPicture::Ask() {
    if (!Load())
        return std::nullopt;
    if (services_.showModal)
        services_.showModal(*this);
    else
        exec();
    return result_;
}

// Fixes the cell size and the background before it loads the picture, because placing the picture
// multiplies its size by cell_. Runs for the first load and again for each new grid.
bool frmImportPicture::SetupGrid() {
    platform::gui::DrawSurface& grid = PicGrid->surface();
    // At least one pixel a cell, so that snapping and cropping can divide.
    cell_ = std::max<int>(modMain::FitPatternPreview(grid_.GridWidth, grid_.GridHeight, grid, PlacementTwips), 1);
    PicGrid->resize(grid.widthPixels(), grid.heightPixels());
    grid.setBackColor(grid_.GridBackground);
    // The design under the picture, each of its pixels filling one cell.
    if (!background_.isEmpty())
        grid.paintPicture(background_, 0, 0, cell_ * grid_.GridWidth, cell_ * grid_.GridHeight, 0, 0,
                          background_.widthPixels(), background_.heightPixels());
    picPicture->setCellSize(cell_);
    const bool loaded = LoadImportPicture();
    // After a cancelled load the earlier picture is still in working_, but its box may have been
    // sized for another cell. Placing it again corrects that: 10 pixels wide is 40 on screen at 4
    // a cell and 80 at 8.
    if (!loaded && !working_.isEmpty())
        PlaceWorkingPicture(0, 0);
    frGrid->setTitle(QString::fromStdString(
        artwork::PlacementCaption(request_.ImportPictureName, grid_.GridWidth, grid_.GridHeight)));
    return loaded;
}

// Fits the requested picture afresh to the current grid, so a newly chosen grid stays. The return
// value can be ignored, since a cancel keeps the edited picture and its box.
void frmImportPicture::Reset() { LoadImportPicture(); }

// Tells three endings apart: a picture, which replaces source_ and working_ and goes to the top
// left corner; a cancel, which changes neither and returns false; and a failure, which empties
// working_, reports and returns true.
bool frmImportPicture::LoadImportPicture() {
    // The line says what the loading does while it runs, then shows again
    // what it showed: the dialog's command still runs under it.
    const std::string statusBefore = status_.StatusText();
    status("Importing picture...");
    bool cancelled = false;
    try {
        struct Loaded {
            std::string source;
            platform::gui::Picture fitted;
        };
        // Copies, because FitPicture writes to its size arguments and the grid's own size must not
        // change with the picture's.
        int32_t width = grid_.GridWidth;
        int32_t height = grid_.GridHeight;
        const platform::gui::Picture picture = request_.ImportPicture;
        std::optional<Loaded> loaded = AsJob([&](core::ImageServer server, modMain::JobSteps& steps) {
            // The source copy is the picture's file as the server gets it,
            // made once: a camera's photo takes a while to encode, and a
            // cancel meanwhile stops that too.
            Loaded result{modImgUtils::PictureFileOf(steps, picture), {}};
            result.fitted = FitPicture(result.source, width, height, picture.image().size(), server);
            return result;
        });
        cancelled = !loaded;
        if (loaded) {
            // Taken over, not copied: a camera's photo is tens of megabytes.
            source_ = std::move(loaded->source);
            working_ = loaded->fitted;
            PlaceWorkingPicture(0, 0);
        }
    } catch (const std::exception&) {
        // With working_ empty and the box hidden, a later OK hands back the grid alone.
        working_ = {};
        picPicture->hide();
        services_.reportError(modMain::UnableToUsePicture);
    }
    status(statusBefore);
    return !cancelled;
}

// Static, so that the job's thread gets all it needs as arguments and touches no member of the
// dialog. On entry width and height are limits; after a thumbnail they hold the size it came out
// at. An empty picture is turned into an exception, which the callers report to the user.
platform::gui::Picture frmImportPicture::FitPicture(const std::string& image, int32_t& width, int32_t& height,
                                                    std::optional<QSize> shrinkFrom, const core::ImageServer& server) {
    width = artwork::ClampFitSide(width);
    height = artwork::ClampFitSide(height);
    clsZbimageThumb thumb(server);
    thumb.setImage(image);
    // Compared with the clamped limits: on a 150 x 150 grid an 80 x 60 picture is kept as it is,
    // while 200 x 60 is fitted because one side is too large. On this path width and height keep
    // the limits, not the picture's size. Crops and resizes pass no size and so are always fitted.
    if (shrinkFrom && shrinkFrom->width() <= width && shrinkFrom->height() <= height) {
        // A picture the server refuses is no picture.
        platform::gui::Picture kept = thumb.Picture();
        if (kept.isEmpty())
            throw RunTimeError(ErrorNumber::InvalidPicture);
        return kept;
    }
    thumb.setMaxWidth(width);
    thumb.setMaxHeight(height);
    thumb.Thumbnail();
    platform::gui::Picture fitted = thumb.OutputPicture();
    if (fitted.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    width = thumb.OutputImageWidth();
    height = thumb.OutputImageHeight();
    return fitted;
}

// Takes screen pixels, with top before left, the reverse of setGeometry. It shows whatever
// working_ holds, so working_ must be set before the call.
void frmImportPicture::PlacePicture(int width, int height, int top, int left) {
    picPicture->setGeometry(left, top, width, height);
    picPicture->setPicture(working_);
    picPicture->show();
}

// Sizes the box so that each picture pixel covers one cell: 40 x 30 pixels at 8 a cell give a box
// of 320 x 240.
void frmImportPicture::PlaceWorkingPicture(int top, int left) {
    PlacePicture(working_.widthPixels() * cell_, working_.heightPixels() * cell_, top, left);
}

// The box is a child of PicGrid, so its position is already relative to the grid; a negative x or
// y means it hangs over the left or top edge.
void frmImportPicture::UpdateCropButtons() {
    const artwork::PlacedBox box{picPicture->x(), picPicture->y(), picPicture->width(), picPicture->height()};
    const std::array<bool, 4> states =
        artwork::CropButtonStates(box, PicGrid->surface().widthPixels(), PicGrid->surface().heightPixels());
    for (size_t side = 0; side < cmdCrop.size(); ++side)
        cmdCrop[side]->setEnabled(states[side]);
}

// Switches off the crop buttons, the grid frame with the box inside it, OK and Resize, so that
// none of them can act on the picture while it is being cut. The inner block ends the busy state
// before the controls return and a message is shown.
void frmImportPicture::Crop(int Index) {
    for (QPushButton* crop : cmdCrop)
        crop->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{frGrid, cmdOK, cmdResize})
        control->setEnabled(false);
    bool failed = false;
    {
        const modMain::BusyGuard busy(busy_);
        try {
            CropSide(Index);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    for (QWidget* control : std::initializer_list<QWidget*>{frGrid, cmdOK, cmdResize})
        control->setEnabled(true);
    // Focus on the picture, so the arrow keys move it next (a disabled frame
    // would have taken it away).
    picPicture->setFocus();
    // CropSide refreshes the crop buttons itself when it ends normally; after an exception they
    // are all still disabled, so it is done here.
    if (failed) {
        UpdateCropButtons();
        services_.reportError(modMain::UnableToUsePicture);
    }
}

// The box is in screen pixels, while the plan's offsets and size are in picture pixels, as
// image().copy takes them. Without a plan the picture stays as it is and only the buttons are
// refreshed.
void frmImportPicture::CropSide(int side) {
    const artwork::PlacedBox box{picPicture->x(), picPicture->y(), picPicture->width(), picPicture->height()};
    const std::optional<artwork::CropPlan> plan = artwork::PlanCrop(
        static_cast<PictureSide>(side), box, cell_, grid_.GridWidth, grid_.GridHeight, working_.widthPixels(),
        working_.heightPixels(), PicGrid->surface().widthPixels(), PicGrid->surface().heightPixels());
    if (plan) {
        const platform::gui::Picture kept(
            working_.image().copy(plan->xOffset, plan->yOffset, plan->width, plan->height));
        // The plan's size goes in as the limit for the fitting. FitPicture may change these
        // copies; the box is then sized from the fitted picture itself.
        int32_t width = plan->width;
        int32_t height = plan->height;
        const std::optional<platform::gui::Picture> fitted =
            AsJob([&](core::ImageServer server, const modMain::JobSteps&) {
                return FitPicture(kept.fileBytes(), width, height, std::nullopt, server);
            });
        // Cancelled: the picture stays, but Crop has disabled all four buttons, so they need their
        // states back.
        if (!fitted) {
            UpdateCropButtons();
            return;
        }
        working_ = *fitted;
        PlaceWorkingPicture(plan->top, plan->left);
    }
    UpdateCropButtons();
}

// Index 0 turns by 90 degrees, any other by 270. A cancel returns silently, while an exception and
// a refused server call both end as an empty picture and share one message.
void frmImportPicture::Rotate(int Index) {
    const int32_t angle = Index == 0 ? QuarterTurn : 3 * QuarterTurn;
    platform::gui::Picture turned;
    try {
        const platform::gui::Picture working = working_;
        const std::optional<platform::gui::Picture> job =
            AsJob([&](core::ImageServer server, const modMain::JobSteps&) {
                modImgUtils::ByteArray bytes;
                modImgUtils::PictureToBytes(working, bytes);
                const platform::Outcome<core::ImageBytes> result =
                    server.effect<core::ImageBytes>(modImgUtils::BytesToString(bytes), "rotate", angle, 0);
                return result ? modImgUtils::BytesToPicture(result->bytes()) : platform::gui::Picture();
            });
        if (!job)
            return;
        turned = *job;
    } catch (const std::exception&) {
        turned = {};
    }
    // A refused turn keeps the picture and the box as they were.
    if (turned.isEmpty()) {
        services_.reportError(modMain::UnableToUsePicture);
        return;
    }
    working_ = turned;
    // Swaps the sides of the box as it stands and keeps its top left corner: 320 x 240 at (16, 8)
    // becomes 240 x 320 at (16, 8).
    PlacePicture(picPicture->height(), picPicture->width(), picPicture->y(), picPicture->x());
}

// The new size comes from the box on screen, the pixels from source_, so repeated resizes build on
// the shown size without losing detail each time. A cancel or failure leaves picture, box and
// slider as they were.
void frmImportPicture::ResizePicture() {
    bool failed = false;
    {
        const modMain::BusyGuard busy(busy_);
        try {
            const int16_t percent = sldSize->Value();
            int32_t width = artwork::ResizedSide(picPicture->width(), percent, cell_);
            int32_t height = artwork::ResizedSide(picPicture->height(), percent, cell_);
            // Always from the picture as loaded: earlier crops and turns go.
            const std::optional<platform::gui::Picture> fitted =
                AsJob([&](core::ImageServer server, const modMain::JobSteps&) {
                    return FitPicture(source_, width, height, std::nullopt, server);
                });
            if (!fitted)
                return;
            working_ = *fitted;
            // By now width and height are the sizes FitPicture really produced, not those asked
            // for, so the slider's limit follows the actual picture. The value goes back to 100
            // last, because the new box is the base for the next percentage.
            sldSize->setMax(artwork::SizeSliderMaxAfterResize(width, height));
            PlaceWorkingPicture(0, 0);
            sldSize->setValue(100);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    if (failed)
        services_.reportError(modMain::UnableToUsePicture);
}

// Works on copies, so that dismissing the question leaves the grid untouched. grid_ has to be
// replaced before SetupGrid, which reads it. The new grid stands even if reloading the picture is
// cancelled; the old picture is then placed on it.
void frmImportPicture::ChooseNewGrid() {
    int16_t width = grid_.GridWidth;
    int16_t height = grid_.GridHeight;
    int32_t color = drawingColor_;
    if (!newGrid_.AskNewGrid(width, height, color))
        return;
    grid_ = {width, height, color};
    // The old design no longer shows.
    background_ = {};
    SetupGrid();
    choseNewGrid_ = true;
}

// Paints at screen size and then reduces to one pixel a cell: a 100 x 80 grid at 4 pixels a cell
// is composed at 400 x 320 and comes out at 100 x 80.
void frmImportPicture::Accept() {
    platform::gui::Picture result;
    {
        const modMain::BusyGuard busy(busy_);
        try {
            // The grid's background with the picture on it, clipped to the
            // grid, on a copy: a failure leaves the grid as it shows.
            platform::gui::DrawSurface composed = PicGrid->surface();
            // Painting on the copy must not call back to whoever listens for changes of the shown
            // surface.
            composed.setChangeListener({});
            // isHidden asks whether the box itself was hidden. isVisible would also be false while
            // the dialog is not shown, and the picture would be left out when the commands run on
            // an unshown dialog.
            if (!working_.isEmpty() && !picPicture->isHidden())
                composed.paintPicture(working_, picPicture->x(), picPicture->y(), picPicture->width(),
                                      picPicture->height(), 0, 0, working_.widthPixels(), working_.heightPixels());
            const platform::gui::Picture grid(composed.image());
            const std::optional<platform::gui::Picture> cells =
                AsJob([&](core::ImageServer server, const modMain::JobSteps&) {
                    clsZbimageThumb thumb(server);
                    thumb.setPicture(grid);
                    thumb.Resize(grid_.GridWidth, grid_.GridHeight, ExactPlain);
                    return thumb.OutputPicture();
                });
            // A cancelled OK leaves the dialog open as it was.
            if (!cells)
                return;
            result = *cells;
        } catch (const std::exception&) {
            result = {};
        }
    }
    if (result.isEmpty()) {
        services_.reportError(modMain::UnableToUsePicture);
        return;
    }
    // The slider runs from 0 to 100, so the value fits the byte. It must be stored before accept,
    // since Ask reads result_ as soon as the dialog has closed.
    result_ = ImportResult{result, static_cast<uint8_t>(sldTransparency->Value()),
                           choseNewGrid_ ? std::optional(grid_) : std::nullopt};
    accept();
}
