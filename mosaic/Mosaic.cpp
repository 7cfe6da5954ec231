// The Mosaic page: its controls and layout, the page contract, the tool bars
// and the members the window's commands use.
#include "mosaic/Mosaic.h"

#include "core/services/modGlobal.h"
#include "core/ui/DocumentTopBar.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/PageContext.h"
#include "core/ui/SaveQuestion.h"
#include "core/ui/ToolBar.h"
#include "core/ui/WindowPieces.h"
#include "core/ui/modMainMessages.h"
#include "layout/LayoutStep.h"
#include "mosaic/MosaicView.h"
#include "mosaic/shared/MosaicToolPictures.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/Zbslider.h"

#include <QGroupBox>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

using platform::gui::TwipsRect;

namespace {

// The controls' places in twips. The left column is wide enough for a
// parent picture (1920 twips and its frame) beside the panel's scroll bar.
constexpr TwipsRect SliderPlace{30, 90, 2445, 720};
// Starts below the slider, which ends at 90 + 720 = 810. The height of 4000 is only a start:
// layoutPage fits it to the page, while the left edge, top and width stay.
constexpr TwipsRect FramePlace{30, 900, 2445, 4000};
constexpr double ParentsPanelInset = 30;
constexpr double ParentsPanelTop = 210;
constexpr double CanvasInset = 120;
// Pixels between the frame and the canvas's panel and below the frame, and
// the frame's caption above the parents' panel.
constexpr int GapPixels = 10;
constexpr int FrameCaptionPixels = 30;

constexpr int16_t SmallestTileSize = 10;
// The limits of the size slider, in percent.
constexpr int16_t LargestTileSize = 800;

// Only the Window role changes, which shows because the page and the frame both fill their own
// background.
void paintBackground(QWidget& widget, int32_t color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, platform::gui::toQColor(color));
    widget.setPalette(palette);
}

// A size the platform refuses: the layout step that would set it is skipped.
double checkedSize(double twips) {
    // Zero is let through; only a negative size is refused. A page 100 pixels wide at 15 twips a
    // pixel leaves 1500 - 2445 - 150 = -1095 for the canvas, for example.
    if (twips < 0)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    return twips;
}

} // namespace

// The order matters: the view is built around the frame, so makeControls comes before it, and
// SetBackColor comes last because it colours the view and the slider too. An empty clock is
// replaced by the system time.
Mosaic::Mosaic(modMain::MainWindowToolBars& toolBars, MosaicServices services, Clock clock, QWidget* parent)
    : QWidget(parent), toolBars_(toolBars), clock_(clock ? std::move(clock) : Clock(modGlobal::GetSystemTimeMs)), model_(services),
      backColor_(platform::gui::SystemColorButtonFace) {
    // A replaceable function, so that a caller can watch or replace the showing of a menu.
    // QMenu::popup returns at once and does not wait for a choice.
    ShowPopup = [](QMenu& menu, QPoint globalPosition) { menu.popup(globalPosition); };
    makeControls();
    view_ = std::make_unique<MosaicView>(*this, model_, services.imageServer, frTiles);
    // The sink cannot tell a selection from other changes of an element.
    connect(view_.get(), &MosaicView::elementsChanged, &Notifier(), &modMain::PageNotifier::workChanged);
    connect(view_.get(), &MosaicView::elementsChanged, &Notifier(), &modMain::PageNotifier::selectionChanged);
    // 2445 - 2 * 30 = 2385 twips wide and 4000 - 210 = 3790 high. Later layouts change only the
    // height.
    view_->PlaceParentsPanel({ParentsPanelInset, ParentsPanelTop, FramePlace.width - 2 * ParentsPanelInset,
                              FramePlace.height - ParentsPanelTop});
    model_.setCanvasPlace({platform::gui::twipsToPixelsX(CanvasInset), platform::gui::twipsToPixelsY(CanvasInset)});
    connectInput();
    SetBackColor(backColor_);
}

// Child widgets are deleted by the QWidget base, after this class's members are gone, and Qt cuts
// the connections to the page later still. Without the disconnects a late signal would run a slot
// on members already destroyed.
Mosaic::~Mosaic() {
    // The controls outlive the page's own part: the slider still reports a
    // value committed as the focus leaves it while they go.
    disconnect(sldSize, nullptr, this, nullptr);
    disconnect(timSizer, nullptr, this, nullptr);
    // The view goes first: it leaves the model, and its widgets the page.
    view_.reset();
}

void Mosaic::makeControls() {
    setObjectName("Mosaic");
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setAutoFillBackground(true);

    sldSize = new Zbslider(this);
    sldSize->setObjectName("sldSize");
    sldSize->setCaption("Size %");
    sldSize->setToolTip("Adjust the size of the tile");
    sldSize->setMin(SmallestTileSize);
    sldSize->setMax(LargestTileSize);
    sldSize->setValue(100);
    sldSize->setLargeChange(5);
    sldSize->setSmallChange(1);
    platform::gui::setGeometryTwips(*sldSize, SliderPlace);

    // Only prepared here, not started.
    timSizer = new QTimer(this);
    timSizer->setObjectName("timSizer");
    timSizer->setInterval(SizerIntervalMs);

    frTiles = new QGroupBox("Parent tiles", this);
    frTiles->setObjectName("frTiles");
    frTiles->setAutoFillBackground(true);
    platform::gui::setGeometryTwips(*frTiles, FramePlace);

    // One function serves all three menus, so a command reaches runPopupCommand whichever menu it
    // was chosen from.
    const MosaicPopupChosen chosen = [this](MosaicPopupCommand command) { runPopupCommand(command); };
    mnuPopParent = MakeParentPopup(this, chosen);
    mnuPopupChildren = MakeChildrenPopup(this, chosen);
    mnuPopupPicture = MakePicturePopup(this, chosen);
}

// ---- The page contract

void Mosaic::Initialize() {
    using modMain::ProgramToolBar;
    using mosaic::LeftToolPicture;
    using mosaic::TopToolPicture;
    // The numbers 0 to 8 are shared out between seven buttons and the 4 and 7 given apart, nine in
    // all. A button's number is what ToolTopSelect later receives.
    ProgramToolBar(toolBars_.ToolTop(), 9, {4, 7},
                   {{0, TopToolPicture(1), "Open mosaic"},
                    {1, TopToolPicture(2), "Save mosaic"},
                    {2, TopToolPicture(3), "Print"},
                    {3, TopToolPicture(4), "Send to"},
                    {5, TopToolPicture(5), "Copy"},
                    {6, TopToolPicture(6), "Paste"},
                    {8, TopToolPicture(7), "Wondras!"}});
    // These numbers must agree with the cases in ToolLeftSelect. Picture numbers run on without
    // the gaps, so from button 9 onwards the picture is one behind: button 9 shows picture 8.
    ProgramToolBar(toolBars_.ToolLeft(), 12, {0, 8},
                   {{1, LeftToolPicture(1), "Rotate clockwise"},
                    {2, LeftToolPicture(2), "Rotate anti-clockwise"},
                    {3, LeftToolPicture(3), "Flip vertical"},
                    {4, LeftToolPicture(4), "Flip horizontal"},
                    {5, LeftToolPicture(5), "Bring to front"},
                    {6, LeftToolPicture(6), "Send to back"},
                    {7, LeftToolPicture(7), "Clone"},
                    {9, LeftToolPicture(8), "Resize mosaic..."},
                    {10, LeftToolPicture(9), "Fit to children"},
                    {11, LeftToolPicture(10), "Grid settings"}});
    // The page has no tools on the right, so that bar is programmed with no buttons.
    ProgramToolBar(toolBars_.ToolRight(), 0, {}, {});

    // The status line names the document again.
    model_.setMosaicName(model_.MosaicName());
    // Initialize can run again when the page comes back, and a new mosaic must not replace the
    // document then. A document opened or an item added beforehand has already set the flag
    // through keepFirstDocument.
    if (!activated_) {
        model_.NewMosaic();
        model_.UpdateGrid();
        activated_ = true;
    }
}

bool Mosaic::Terminate() {
    // The page does not save by itself: the function passed on only emits Save, and whoever is
    // connected does the saving.
    return modMain::MayCloseDocument(*this, [this] { emit Save(); });
}

void Mosaic::ToolTopSelect(int32_t Index) { modMain::RaiseDocumentTopBarEvent(*this, Index); }

void Mosaic::ToolLeftSelect(int32_t Index) {
    // -1 means that no tile is current. The stacking and clone commands test for it here, while
    // rotating and flipping go straight to the model.
    const int16_t current = model_.CurrentTile();
    switch (Index) {
    case 1: model_.RotateCurrentTileClockWise(); break;
    case 2: model_.RotateCurrentTileAntiClockWise(); break;
    case 3: model_.FlipCurrentTile(); break;
    case 4: model_.FlopCurrentTile(); break;
    case 5:
        if (current != -1)
            model_.TileToFront(current);
        break;
    case 6:
        if (current != -1)
            model_.TileToBack(current);
        break;
    case 7:
        if (current != -1)
            model_.CloneTile();
        break;
    // These three commands only emit a signal; the page changes nothing itself, and its listeners
    // carry on from there.
    case 9: emit ResizeMosaic(); break;
    case 10: emit FitMosaic(); break;
    case 11: emit GridSizeEvent(); break;
    default: break;
    }
}

// Needs the view, so it may be called only once the constructor has made it.
void Mosaic::SetBackColor(int32_t color) {
    backColor_ = color;
    paintBackground(*this, color);
    paintBackground(*frTiles, color);
    view_->SetBackColor(color);
    sldSize->setBackColor(color);
}

platform::gui::Picture Mosaic::Workpicture() { return model_.Workpicture(); }

// ---- Grid lines and step

bool Mosaic::ShowGrid() const { return model_.ShowGrid(); }

void Mosaic::SetShowGrid(bool value) { model_.setShowGrid(value); }

void Mosaic::UpdateGrid() { model_.UpdateGrid(); }

int32_t Mosaic::GridSize() const { return model_.GridSize(); }

// The model takes a 16-bit step, so the value has to fit into that range.
void Mosaic::SetGridSize(int32_t pixels) { model_.setGridSize(static_cast<int16_t>(pixels)); }

// ---- Unsaved changes

bool Mosaic::Dirty() const { return model_.Dirty(); }

modMain::SaveAnswer Mosaic::PromptToSave() {
    // Without changes nobody is asked, and the answer is the one that lets the caller go on
    // without saving.
    if (!model_.Dirty())
        return modMain::SaveAnswer::DontSave;
    return modMain::AskToSaveChanges("mosaic");
}

// ---- The commands' members

bool Mosaic::OpenMosaic(const std::string& Path) {
    // A failed open leaves activated_ as it was, so a page not yet activated still gets its new
    // mosaic from Initialize.
    if (!model_.OpenMosaic(Path))
        return false;
    keepFirstDocument();
    return true;
}

bool Mosaic::SaveMosaic(const std::string& Path) { return model_.SaveMosaic(Path); }

void Mosaic::NewMosaic() { model_.NewMosaic(); }

std::string Mosaic::MosaicName() const { return model_.MosaicName(); }

void Mosaic::SetMosaicName(const std::string& Path) { model_.setMosaicName(Path); }

// In twips, like MosaicHeight, not in pixels.
float Mosaic::MosaicWidth() const { return static_cast<float>(model_.Canvas().widthTwips()); }

float Mosaic::MosaicHeight() const { return static_cast<float>(model_.Canvas().heightTwips()); }

void Mosaic::MosaicSize(float MosaicWidth, float MosaicHeight) { model_.MosaicSize(MosaicWidth, MosaicHeight); }

void Mosaic::FitToChildren() { model_.FitToChildren(); }

bool Mosaic::AddItem(const platform::gui::Picture& pic, bool AsArtWork) {
    if (!model_.AddItem(pic, AsArtWork))
        return false;
    keepFirstDocument();
    return true;
}

// Called when a document arrives by opening or adding an item. If that happens before the first
// Initialize, it does the grid update Initialize would have done and marks the page activated, so
// that Initialize does not start a new mosaic over the document.
void Mosaic::keepFirstDocument() {
    if (activated_)
        return;
    model_.UpdateGrid();
    activated_ = true;
}

int16_t Mosaic::Parents() const { return model_.Parents(); }

int16_t Mosaic::Children() const { return model_.Children(); }

int16_t Mosaic::CurrentParent() const { return model_.CurrentParent(); }

std::string Mosaic::CurrentID() const { return model_.CurrentID(); }

int16_t Mosaic::CurrentChildren() const { return model_.CurrentChildren(); }

int16_t Mosaic::CurrentTile() const { return model_.CurrentTile(); }

int16_t Mosaic::AddTile(const std::string& ID) { return model_.AddTile(ID); }

void Mosaic::ShowChildren(const std::string& ID) { model_.ShowChildren(ID); }

void Mosaic::ResetChildren(const std::string& ID) { model_.ResetChildren(ID); }

void Mosaic::ChildrenToFront(const std::string& ID) { model_.ChildrenToFront(ID); }

void Mosaic::ChildrenToBack(const std::string& ID) { model_.ChildrenToBack(ID); }

void Mosaic::DeleteChildren(const std::string& ID) { model_.DeleteChildren(ID); }

void Mosaic::DeleteParent(const std::string& ID) { model_.DeleteParent(ID); }

void Mosaic::TileToFront(int16_t Tile) { model_.TileToFront(Tile); }

void Mosaic::TileToBack(int16_t Tile) { model_.TileToBack(Tile); }

void Mosaic::RotateCurrentTileClockWise() { model_.RotateCurrentTileClockWise(); }

void Mosaic::RotateCurrentTileAntiClockWise() { model_.RotateCurrentTileAntiClockWise(); }

void Mosaic::FlipCurrentTile() { model_.FlipCurrentTile(); }

void Mosaic::FlopCurrentTile() { model_.FlopCurrentTile(); }

void Mosaic::CloneTile() { model_.CloneTile(); }

void Mosaic::DeleteCurrentTile() { model_.DeleteCurrentTile(); }

// ---- Layout

void Mosaic::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

// At 15 twips a pixel, a page of 800 by 600 pixels is 12000 by 9000 twips and the gap 150. The
// canvas panel starts at 2445 + 150 = 2595 and is 9405 wide, the frame becomes 9000 - 900 - 150 =
// 7950 high, and the parents' panel 7950 - 450 = 7500.
void Mosaic::layoutPage() {
    if (layingOut_)
        return;
    // Stops a layout started from within this one. The rollback clears the flag on every way out,
    // an exception included; a flag left set would end all later layouts.
    const QScopedValueRollback guard(layingOut_, true);
    using platform::gui::geometryTwips;
    using platform::gui::setGeometryTwips;
    const double innerWidth = platform::gui::pixelsToTwipsX(width());
    const double innerHeight = platform::gui::pixelsToTwipsY(height());
    // Pixel amounts without a direction go by the horizontal factor.
    const double gap = platform::gui::pixelsToTwipsX(GapPixels);
    // Each part is a step of its own, so a page too narrow for the canvas can still have its frame
    // and panel fitted.
    layout::layoutStep([&] {
        const double frameWidth = geometryTwips(*frTiles).width;
        view_->PlaceCanvasPanel({frameWidth + gap, 0, checkedSize(innerWidth - frameWidth - gap), innerHeight});
    });
    // Has to come before the next step, which reads the frame's new height. If this one is
    // skipped, the panel is fitted to the height the frame already had.
    layout::layoutStep([&] {
        TwipsRect frame = geometryTwips(*frTiles);
        frame.height = checkedSize(innerHeight - frame.top - gap);
        setGeometryTwips(*frTiles, frame);
    });
    layout::layoutStep([&] {
        TwipsRect panel = view_->ParentsPanelPlace();
        panel.height = checkedSize(geometryTwips(*frTiles).height - platform::gui::pixelsToTwipsX(FrameCaptionPixels));
        view_->PlaceParentsPanel(panel);
    });
    layout::layoutStep([&] { model_.PlaceShadow(); });
}

// ---- The maker

MosaicServices ProgramMosaicServices(const modMain::PageContext& context) {
    // The model gives its reason as the message's first detail.
    const auto report = [](int16_t Code, const std::vector<core::Variant>& Details) {
        modMain::ReportError(Code, Details);
    };
    // The initialisers must keep the order in which MosaicServices declares its members. The
    // window serves both as busy display and as status line, and the two image servers are
    // different ones: one per call for pictures, one kept for reading.
    return {.busy = context.window,
            .status = context.window,
            .reportError = report,
            .imageServer = context.imageServers.perCall,
            .readingServer = context.imageServers.kept,
            .runJob = modMain::JobRunOf(context.jobs),
            .runInPieces = modMain::RunInPieces,
            .screenTwips = context.screen.twipsPerPixel};
}

// The caller owns the page through the returned pointer even when a parent is given, so the page
// has to be released before that parent is destroyed, which would otherwise delete it as well.
std::unique_ptr<Mosaic> MakeMosaicPage(const modMain::PageContext& context, Mosaic::Clock clock, QWidget* parent) {
    return std::make_unique<Mosaic>(context.window, ProgramMosaicServices(context), std::move(clock), parent);
}
