/*
 * Joins the design model to its controls, the shared tool bars and the host's signals. Input goes
 * down: control signals, the event filter and the page's public members call the model. Changes
 * come back through Sink, which emits a page signal, repaints part of the page or calls one of the
 * show functions, and these read the present state from the model again. Controls are therefore
 * refreshed from the model and hold no design state of their own here. The controls must exist
 * before a show function runs, and must be gone before the model is.
 */
#include "grid/Grid.h"

#include "core/ui/SaveQuestion.h"
#include "core/ui/WindowServices.h"
#include "grid/Dozudor.h"
#include "grid/GridPopupMenu.h"
#include "grid/GridView.h"
#include "grid/Palette.h"
#include "imaging/clsZbimageThumb.h"
#include "layout/LayoutStep.h"
#include "layout/ZbscrollPanel.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/widgets/FormControls.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>

using platform::gui::toQColor;

namespace {

// Without autoFillBackground a child widget would not paint its Window colour, and its parent's
// background would show through.
void paintBackground(QWidget& widget, const QColor& color) {
    QPalette colors = widget.palette();
    colors.setColor(QPalette::Window, color);
    widget.setPalette(colors);
    widget.setAutoFillBackground(true);
}

} // namespace

// The model's calls: its events become the page's signals, the rest
// repaints of the page's controls.
class Grid::Sink : public GridDesignSink {
public:
    // Made before the page has controls, so it only keeps the reference; calls that touch controls
    // are valid once makeControls has run.
    explicit Sink(Grid& page) : page_(page) {}

    void StatusUpdate(std::string& Status) override { emit page_.StatusUpdate(Status); }
    void OpenDesign() override { emit page_.OpenDesign(); }
    void SaveDesign() override { emit page_.SaveDesign(); }
    void Print() override { emit page_.Print(); }
    void Copy() override { emit page_.Copy(); }
    void Paste() override { emit page_.Paste(); }
    void AddToPortfolio() override { emit page_.AddToPortfolio(); }
    void AddToMosaic() override { emit page_.AddToMosaic(); }
    void SendToPresentation() override { emit page_.SendToPresentation(); }
    void SendToEfx() override { emit page_.SendToEfx(); }
    void SendTo() override { emit page_.SendTo(); }
    void Wondras() override { emit page_.Wondras(); }
    void ShowColorPalette(int32_t& Color) override { emit page_.ShowColorPalette(Color); }
    // ShowGrid is already the page's getter, so the event leaves as ShowGridEvent.
    void ShowGrid() override { emit page_.ShowGridEvent(); }

    // Only the changed area of the view is repainted here, while a change of the overlays repaints
    // the whole view.
    void ViewChanged(const QRect& area) override { page_.PicGrid->update(area); }
    void OverlaysChanged() override { page_.PicGrid->update(); }
    void DesignFrameChanged() override { page_.layoutDesignFrame(); }
    void ToolIconChanged() override { page_.showToolIcon(); }
    void CurrentColorChanged() override { page_.showCurrentColor(); }
    void ViewPointerChanged() override { page_.showViewPointer(); }
    void BackColorChanged() override { page_.showBackColor(); }
    void ToolStatesChanged() override { page_.toolBars_.ShowStates(page_.model_.ToolStates()); }
    void HistoryChanged() override { emit page_.Notifier().historyChanged(); }
    void ConfigurePalette(int16_t CellSize, bool ShowPopups) override;
    void ShowPalette() override;
    void ShowPopupMenu() override { page_.showPopupMenu(); }
    // Replacing the design asks the same question as closing the page, through the same function.
    bool MayReplaceDesign() override { return page_.mayCloseDesign(); }

private:
    Grid& page_;
};

void Grid::Sink::ConfigurePalette(int16_t CellSize, bool ShowPopups) {
    page_.Palette1->CellSize = CellSize;
    page_.Palette1->ShowPopups = ShowPopups;
}

void Grid::Sink::ShowPalette() { page_.Palette1->Show(); }

// model_ is given *sink_, so sink_ has to be initialised first; C++ follows the order of
// declaration in the class, not the order of this list. Of the services only reportError is moved
// from, and the others are still read further on. The null pointer stands in the place of the
// drawing dialogs, which cannot be made before the model they work on.
Grid::Grid(GridPageServices services, QWidget* parent)
    : QWidget(parent), toolBars_(services.toolBars, pictures_), status_(services.status), busy_(services.busy),
      messages_(std::move(services.reportError)), palette_(services.palette), imageServer_(services.imageServer),
      sink_(std::make_unique<Sink>(*this)),
      model_(GridDesignServices{status_, busy_, messages_, palette_, services.newGridDialog, pictures_, nullptr,
                                services.imageServer, services.gridLineColor},
             *sink_) {
    setObjectName(QStringLiteral("Grid"));
    // The show functions below use the controls made here, so this comes first.
    makeControls();
    connectControls();
    showBackColor();
    showCurrentColor();
    // Without a factory the model keeps the null pointer it was constructed with.
    if (services.makeDrawingDialogs) {
        drawingDialogs_ = services.makeDrawingDialogs(model_, *this);
        model_.SetDrawingDialogs(drawingDialogs_.get());
    }
}

// Left to QWidget's destructor, these children would be deleted only after model_ and the other
// members had been destroyed.
Grid::~Grid() {
    // The controls reach the model: they go first.
    delete ZbscrollPanel1;
    delete mnuPopup;
}

void Grid::makeControls() {
    using platform::gui::makeFrame;
    using platform::gui::setGeometryTwips;

    ZbscrollPanel1 = new ZbscrollPanel(this);
    ZbscrollPanel1->setObjectName(QStringLiteral("ZbscrollPanel1"));
    ZbscrollPanel1->ReadProperties({}); // flat, without a border
    ZbscrollPanel1->setMouseTracking(true);

    frCurrentColor = makeFrame(ZbscrollPanel1, "frCurrentColor", "Current color", {30, 0, 1215, 765});
    picCurrentColor = new QWidget(frCurrentColor);
    picCurrentColor->setObjectName(QStringLiteral("picCurrentColor"));
    setGeometryTwips(*picCurrentColor, {360, 210, 480, 480});
    picCurrentColor->setMouseTracking(true);

    frCurrentTool = makeFrame(ZbscrollPanel1, "frCurrentTool", "Current tool", {1320, 0, 1215, 765});
    picCurrentTool = new QLabel(frCurrentTool);
    picCurrentTool->setObjectName(QStringLiteral("picCurrentTool"));
    setGeometryTwips(*picCurrentTool, {360, 210, 480, 480});
    picCurrentTool->setAlignment(Qt::AlignCenter);

    Palette1 = new Palette(palette_, ZbscrollPanel1);
    Palette1->setObjectName(QStringLiteral("Palette1"));
    // The palette ends at 3585 twips, so the design frame, placed at 3600, starts 15 twips to its
    // right. That frame gets its size later, from layoutDesignFrame.
    setGeometryTwips(*Palette1, {0, 810, 3585, 1815});

    frGrid = makeFrame(ZbscrollPanel1, "frGrid", "Your design");
    platform::gui::moveTwips(*frGrid, 3600, 0);
    for (QGroupBox* frame : {frCurrentColor, frCurrentTool, frGrid})
        frame->setFont(platform::gui::formFont());
    frGrid->setMouseTracking(true);
    shpBack = new QWidget(frGrid);
    shpBack->setObjectName(QStringLiteral("shpBack"));
    // Moves over the shadow reach frGrid, where the event filter reports them as moves over the
    // design frame.
    shpBack->setAttribute(Qt::WA_TransparentForMouseEvents);
    paintBackground(*shpBack, toQColor(platform::gui::SystemColorButtonShadow));
    PicGrid = new GridView(model_, frGrid);

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
}

void Grid::connectControls() {
    // The page's background is the panel itself: moves over its controls
    // stay with them.
    for (QWidget* control : {static_cast<QWidget*>(frCurrentColor), static_cast<QWidget*>(frCurrentTool),
                             static_cast<QWidget*>(Palette1), static_cast<QWidget*>(frGrid)})
        control->setAttribute(Qt::WA_NoMousePropagation);
    connect(ZbscrollPanel1, &ZblayoutFrame::MouseMove, this, [this] { model_.PointerOverBackground(); });
    // These two are stock widgets without a signal for mouse moves, so the page watches their
    // events. Both have mouse tracking on, so moves arrive without a button held.
    frGrid->installEventFilter(this);
    picCurrentColor->installEventFilter(this);
    connect(Palette1, &Palette::StatusChange, this,
            [this](const std::string& status) { model_.PaletteStatusChange(status); });
    connect(Palette1, &Palette::RemoveColor, this, [this](int32_t color) { model_.PaletteRemoveColor(color); });
    connect(Palette1, &Palette::NewCurrentColor, this, [this](int32_t color) { model_.PaletteNewCurrentColor(color); });
}

// The filter only observes: it passes the event to the base class, which does not consume it, so
// the control still gets it.
bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == frGrid)
            model_.PointerOverDesignFrame();
        else if (watched == picCurrentColor)
            model_.PointerOverSwatch();
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Laying out the panel may resize the page again. Such a nested call stops here, and the outer
    // one finishes the layout; the rollback clears the flag even when the step throws.
    if (inResize_)
        return;
    const QScopedValueRollback<bool> resizing(inResize_, true);
    layout::layoutStep([&] {
        ZbscrollPanel1->setGeometry(contentsRect());
        ZbscrollPanel1->Reset();
    });
}

void Grid::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Another page takes the shared tool bars (a minimised window keeps them).
    if (!event->spontaneous())
        toolBars_.PageHidden();
}

void Grid::layoutDesignFrame() {
    frGrid->setTitle(QString::fromStdString(model_.FrameCaption()));
    // The view, its shadow and the frame are placed from one layout value, so they fit each other.
    // The frame takes its new size before the panel is refreshed, since the scroll ranges depend
    // on it.
    const DesignFrameLayout layout = model_.FrameLayout();
    PicGrid->setGeometry(layout.view);
    shpBack->setGeometry(layout.shadow);
    // Keeps the shadow behind the view, which would otherwise be covered where the two overlap.
    shpBack->lower();
    frGrid->resize(layout.frame);
    // The frame changed size: the scroll ranges follow, wherever the bars are.
    ZbscrollPanel1->Refresh();
}

// Each frame fills its own background, so the colour has to be set on every one of them as well as
// on the page and the panel.
void Grid::showBackColor() {
    const QColor color = toQColor(model_.BackColor());
    paintBackground(*this, color);
    ZbscrollPanel1->setBackColor(model_.BackColor());
    paintBackground(*frGrid, color);
    paintBackground(*frCurrentTool, color);
    paintBackground(*frCurrentColor, color);
    Palette1->setBackColor(model_.BackColor());
}

void Grid::showToolIcon() {
    // The icon's white is already the page colour; so is the rest of its box.
    paintBackground(*picCurrentTool, toQColor(model_.BackColor()));
    const platform::gui::Picture icon = model_.ToolIcon();
    // An empty icon sets a null pixmap, which clears the one shown before.
    picCurrentTool->setPixmap(icon.isEmpty() ? QPixmap() : QPixmap::fromImage(icon.image()));
}

void Grid::showCurrentColor() {
    paintBackground(*picCurrentColor, toQColor(model_.CurrentColor()));
    picCurrentColor->setToolTip(QString::fromStdString(model_.CurrentColorText()));
}

void Grid::showViewPointer() {
    // With no cursor for this pointer, unsetCursor lets the view take its parent's cursor again.
    if (const std::optional<QCursor> cursor = pictures_.ViewCursor(model_.ViewPointer()))
        PicGrid->setCursor(*cursor);
    else
        PicGrid->unsetCursor();
}

void Grid::showPopupMenu() {
    // The items are asked for at each opening, because they depend on whether the clipboard holds
    // a picture at that moment.
    FillGridPopupMenu(*mnuPopup, model_.PopupItems(modMain::ClipboardHasPicture()),
                      [this](GridPopupCommand command) { model_.PopupSelect(command); });
    // popup returns at once and the choice arrives later through the callback, which is why the
    // menu is a member and not a local.
    mnuPopup->popup(QCursor::pos());
}

// ---- The page contract

void Grid::Initialize() {
    // The bars first, as the page shows them before its first set-up; the
    // set-up's changes then follow on them.
    toolBars_.Program(model_.ToolStates());
    model_.Initialize();
}

// The model is told before the user is asked, and the question may still emit SaveDesign, so the
// design has to remain readable after model_.Terminate. The result is that of the question.
bool Grid::Terminate() {
    model_.Terminate();
    return mayCloseDesign();
}

bool Grid::mayCloseDesign() {
    // Saving is left to whoever is connected to SaveDesign; the page itself writes no file.
    return modMain::MayCloseDocument(*this, [this] { emit SaveDesign(); });
}

void Grid::ToolTopSelect(int32_t Tool) {
    // A number that stands for no top command is ignored.
    if (const auto command = GridToolBars::TopCommandOf(Tool))
        model_.RunTopCommand(*command);
}

void Grid::ToolLeftSelect(int32_t Tool) { model_.ToolLeftSelect(Tool); }

int32_t Grid::BackColor() const { return model_.BackColor(); }

void Grid::SetBackColor(int32_t color) { model_.SetBackColor(color); }

platform::gui::Picture Grid::Workpicture() { return model_.Workpicture(); }

bool Grid::ShowGrid() const { return model_.ShowGrid(); }

void Grid::SetShowGrid(bool value) { model_.SetShowGrid(value); }

void Grid::UpdateGrid() { model_.UpdateGrid(); }

std::string Grid::Pattern() const { return model_.Pattern(); }

// Drops the model's result; TakePattern makes the same call and returns it.
void Grid::SetPattern(const std::string& text) { model_.SetPattern(text); }

bool Grid::TakePattern(const std::string& text) { return model_.SetPattern(text); }

bool Grid::Dirty() const { return model_.Dirty(); }

modMain::SaveAnswer Grid::PromptToSave() {
    // An unchanged design is answered for without showing a question.
    if (!model_.Dirty())
        return modMain::SaveAnswer::DontSave;
    return modMain::AskToSaveChanges("design");
}

void Grid::MarkSaved() { model_.MarkSaved(); }

bool Grid::SetPatternWithoutQuestion(const std::string& text) { return model_.SetPatternWithoutQuestion(text); }

// ---- The commands' members

int16_t Grid::GridWidth() const { return model_.GridWidth(); }

int16_t Grid::GridHeight() const { return model_.GridHeight(); }

int16_t Grid::GridCellSize() const { return model_.GridCellSize(); }

void Grid::CreateNewGrid() { model_.CreateNewGrid(); }

// The three values go on by reference, so what the model writes to them reaches the caller.
bool Grid::CreateNewGrid(int16_t& NewGridWidth, int16_t& NewGridHeight, int32_t& NewGridColor) {
    return model_.CreateNewGrid(NewGridWidth, NewGridHeight, NewGridColor);
}

bool Grid::CanUndo() const { return model_.CanUndo(); }

bool Grid::CanRedo() const { return model_.CanRedo(); }

void Grid::StepThruHistory(int32_t Where) { model_.StepThruHistory(Where); }

void Grid::AddToHistory() { model_.AddToHistory(); }

int32_t Grid::CurrentColor() const { return model_.CurrentColor(); }

void Grid::SetColor(int32_t Color) { model_.SetColor(Color); }

bool Grid::SetWorkpicture(const platform::gui::Picture& picture) { return model_.SetWorkpicture(picture); }

// Returns the work as a function to be run later, or nothing when there is no design. The function
// captures the picture, the view's pixel size and the image server by value and not the page, so
// it uses the design as it was at this call and needs neither page nor model when it runs.
std::optional<modMain::PictureWork> Grid::PrintPictureWork() const {
    platform::gui::Picture design = model_.Workpicture();
    if (design.isEmpty())
        return std::nullopt;
    return [server = imageServer_, design = std::move(design), width = model_.View().widthPixels(),
            height = model_.View().heightPixels()](modMain::JobSteps& steps) {
        clsZbimageThumb thumb(steps.Server(server));
        // A failed resize gives the thumbnail's output as the failure left
        // it: no picture; one stopped part-way is a cancel.
        try {
            thumb.setPicture(design);
            thumb.Resize(width, height, 0);
        } catch (const RunTimeError&) {
            // When Check returns, the error counts as a failed resize and control goes on to the
            // return below; exceptions of other types are not caught here.
            steps.Check();
        }
        return thumb.OutputPicture();
    };
}

platform::gui::Picture Grid::GridPicture() const { return model_.Grid(); }
