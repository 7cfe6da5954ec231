// The page's life: set-up, loading a design, the view, what the tools offer,
// the settings and the page colour.
#include "grid/model/GridDesign.h"

#include "core/model/Variant.h"
#include "core/model/modMainColorText.h"
#include "core/services/PatternPicture.h"
#include "core/services/modMainSettings.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"

namespace {

constexpr int16_t DefaultSide = 8;
// Text and symbol stamps need room: the dialogs are offered from 8 x 8 on.
constexpr int16_t StampSide = 8;
constexpr const char* FirstDesignColor = "lightsteelblue";
// The reads in readGridSettings and the writes in Terminate share this section; it and the two key
// names must stay the same on both sides, or the next start falls back to 8 x 8.
constexpr const char* GridSection = "Grid";

// A stored side, or 8 for one that is no number or lies outside 1 to 150.
int16_t storedSide(const std::string& key) {
    try {
        // The default passed in is "8". A stored "200" converts but fails IsPatternSide and gives
        // 8 as well; text that does not convert ends in the handler below.
        const int16_t side =
            core::Variant(modMain::ReadSetting(GridSection, key, std::to_string(DefaultSide))).toInteger();
        return modMain::IsPatternSide(side) ? side : DefaultSide;
    } catch (const RunTimeError&) {
        return DefaultSide;
    }
}

// Keeps the program busy for a scope, however it is left.
class BusyScope {
public:
    explicit BusyScope(GridBusy& busy) : busy_(busy) { busy_.BeginBusy(); }
    ~BusyScope() { busy_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    GridBusy& busy_;
};

} // namespace

// pageBackColor_ is initialised from backColor_, which works only while the class declares
// backColor_ first. The sink is held by reference and must outlive the model. No size is set here:
// width, height and cell size stay 0 until Initialize, which HitTest and cellPosition guard
// against.
GridDesign::GridDesign(GridDesignServices services, GridDesignSink& sink)
    : services_(std::move(services)), sink_(sink), backColor_(platform::gui::SystemColorButtonFace),
      pageBackColor_(backColor_), currentColor_(platform::gui::colorValue(255, 255, 255)) {}

void GridDesign::Initialize() {
    if (!setUpDone_) {
        firstTimeSetup();
        setUpDone_ = true;
    }
    restoreHistoryButtons();
}

bool GridDesign::Terminate() {
    modMain::WriteSetting(GridSection, "GridWidth", std::to_string(width_));
    modMain::WriteSetting(GridSection, "GridHeight", std::to_string(height_));
    return true;
}

void GridDesign::firstTimeSetup() {
    readGridSettings();
    loadDesign(modMain::ParseKeyValues(modMain::BlankPattern(width_, height_, FirstDesignColor)), width_, height_, {});
    setPointer(GridPointer::Pen);
    stampFont_ = {"Tahoma", 8, false, false};
    symbolFont_ = {"Wingdings", 0, false, false};
    sink_.ConfigurePalette(PaletteCellSize, true);
    // settingColor_ is false here, so a current colour the strip announces while it is built
    // replaces the constructor's white through PaletteNewCurrentColor.
    sink_.ShowPalette();
    HideHighlight();
    dragStart_ = dragEnd_ = -1;
    currentTool_ = PenTool;
    sink_.ToolIconChanged();
}

void GridDesign::readGridSettings() {
    width_ = storedSide("GridWidth");
    height_ = storedSide("GridHeight");
}

void GridDesign::loadDesign(const modMain::KeyValueList& values, int16_t width, int16_t height, std::string keptLines) {
    services_.status.SetStatusText("Creating a new pattern...");
    {
        BusyScope busy(services_.busy);
        width_ = width;
        height_ = height;
        cellSize_ = modMain::FitPatternPreview(width_, height_, view_, ViewBudgetTwips);
        // Rows that are missing or short leave white cells, never cells of
        // the design before.
        design_.resizePixels(width_, height_);
        design_.cls();
        modMain::PatternValuesToPicture(values, width_, height_, design_);
        redrawView();
        toolStatesMayHaveChanged();
        // Starting over with the pen also retires the last figure: its drag cells are indices for
        // the old width, and choosing a figure tool later clears them, so a shifted right-click
        // cannot redraw it in the new design.
        chooseTool(PenTool);
        // The first snapshot holds the new design's kept lines: with those of
        // the design before, the next snapshot point would store a snapshot
        // that differs in nothing to be seen, and Undo would do nothing.
        keptLines_ = std::move(keptLines);
        // The order matters: the history is emptied, then the finished design becomes its only
        // snapshot, which leaves both Undo and Redo off.
        resetHistory();
        AddToHistory();
        dirty_ = false;
        sink_.DesignFrameChanged();
        services_.status.SetStatusText("");
    }
}

void GridDesign::redrawView() {
    int16_t columnStep = -1;
    modMain::DrawPatternGrid(showGrid_, &design_, view_, width_, height_, cellSize_, columnStep,
                             services_.gridLineColor);
    sink_.ViewChanged(QRect(0, 0, view_.widthPixels(), view_.heightPixels()));
}

void GridDesign::UpdateGrid() { redrawView(); }

bool GridDesign::CreateNewGrid() {
    int16_t width = 0;
    int16_t height = 0;
    int32_t color = 0;
    return CreateNewGrid(width, height, color);
}

bool GridDesign::mayReplaceDesign() { return !dirty_ || sink_.MayReplaceDesign(); }

bool GridDesign::CreateNewGrid(int16_t& NewGridWidth, int16_t& NewGridHeight, int32_t& NewGridColor) {
    // Pen strokes not yet recorded become a snapshot before any question is put, so a cancelled
    // dialog leaves them as a step of their own.
    snapshotUnlessReplaying();
    // A width of 0 skips this test whatever the height is, because the dialog supplies both; 200 x
    // 10 is turned away here without a question.
    if (NewGridWidth != 0 && (!modMain::IsPatternSide(NewGridWidth) || !modMain::IsPatternSide(NewGridHeight)))
        return false;
    // Asked before the dialog, as every command that replaces a document
    // asks before its own questions.
    if (!mayReplaceDesign())
        return false;
    if (NewGridWidth == 0) {
        if (const std::optional<NewGridChoice> chosen = services_.newGridDialog.Ask({width_, height_, currentColor_})) {
            NewGridColor = chosen->Color;
            NewGridWidth = chosen->GridWidth;
            NewGridHeight = chosen->GridHeight;
        }
    }
    // Cancelling leaves the width at 0, which fails this test, so it needs no branch of its own; a
    // size out of range from the dialog stops here too.
    if (!modMain::IsPatternSide(NewGridWidth) || !modMain::IsPatternSide(NewGridHeight))
        return false;
    loadDesign(
        modMain::ParseKeyValues(modMain::BlankPattern(NewGridWidth, NewGridHeight, modMain::ColorToText(NewGridColor))),
        NewGridWidth, NewGridHeight, {});
    return true;
}

GridToolStates GridDesign::ToolStates() const {
    return {.stampTools = width_ >= StampSide && height_ >= StampSide, .undo = undoEnabled_, .redo = redoEnabled_};
}

void GridDesign::toolStatesMayHaveChanged() {
    const GridToolStates states = ToolStates();
    if (states == toldToolStates_)
        return;
    // Stored before the sink is called, so a handler that leads back here finds nothing new and
    // the call is not repeated.
    toldToolStates_ = states;
    sink_.ToolStatesChanged();
}

std::string GridDesign::FrameCaption() const {
    return "Your design (" + std::to_string(width_) + "x" + std::to_string(height_) + ")";
}

DesignFrameLayout GridDesign::FrameLayout() const {
    constexpr int Inset = 15;
    constexpr int ShadowOffset = 8;
    constexpr int ShadowShrink = 4;
    constexpr int Margin = 10;
    DesignFrameLayout layout;
    layout.view = QRect(Inset, Inset, view_.widthPixels(), view_.heightPixels());
    // For a view of 200 x 200 pixels the shadow starts at 23 and is 196 wide, so it ends at 219, 4
    // pixels past the view's edge at 215; the margin then makes the frame 229 wide.
    layout.shadow = QRect(layout.view.left() + ShadowOffset, layout.view.top() + ShadowOffset,
                          layout.view.width() - ShadowShrink, layout.view.height() - ShadowShrink);
    layout.frame = QSize(layout.shadow.left() + layout.shadow.width() + Margin,
                         layout.shadow.top() + layout.shadow.height() + Margin);
    return layout;
}

void GridDesign::SetBackColor(int32_t color) {
    backColor_ = color;
    pageBackColor_ = color;
    // Both colours are stored before the sink hears of it, since ToolIcon paints with
    // pageBackColor_. Before the first set-up no tool is chosen and there is no icon to renew.
    sink_.BackColorChanged();
    if (currentTool_ > 0)
        sink_.ToolIconChanged();
}

platform::gui::Picture GridDesign::ToolIcon() const {
    if (currentTool_ <= 0)
        return {};
    platform::gui::Picture icon = services_.toolPictures.LeftBarPicture(currentTool_);
    if (icon.isEmpty())
        return icon;
    QImage& image = icon.mutableImage();
    // The loop below reads each scan line as QRgb values, which needs 32 bits a pixel; in this
    // format the alpha byte is opaque, so white compares equal to qRgb(255, 255, 255).
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb back = platform::gui::toQColor(pageBackColor_).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == white)
                row[x] = back;
    }
    return icon;
}

void GridDesign::RunTopCommand(TopCommand command) {
    // Records pending pen strokes first, so that undoing what the command does to the design does
    // not take them away with it.
    AddToHistory();
    switch (command) {
    case TopCommand::OpenDesign: sink_.OpenDesign(); break;
    case TopCommand::SaveDesign: sink_.SaveDesign(); break;
    case TopCommand::Print: sink_.Print(); break;
    case TopCommand::SendTo: sink_.SendTo(); break;
    case TopCommand::NewDesign: CreateNewGrid(); break;
    case TopCommand::Palette: {
        int32_t color = currentColor_;
        sink_.ShowColorPalette(color);
        break;
    }
    case TopCommand::Copy: sink_.Copy(); break;
    case TopCommand::Paste: sink_.Paste(); break;
    case TopCommand::Wondras: sink_.Wondras(); break;
    }
}
