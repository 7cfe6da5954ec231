#pragma once

#include "core/model/DesignContainer.h"
#include "grid/model/GridDesign.h"
#include "grid/model/tests/GridColours.h"
#include "platform/gui/Screen.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/SurfaceRows.h"

#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The design grid's model with every service around it recorded: what the
// model raises and asks goes into `calls` in order ("OpenDesign",
// "StatusUpdate Current color: white", "AddColor 255", "BeginBusy", ...),
// what it shows of itself is read back from the model; what the tools offer
// is kept as last told (toldStates).
class RecordingGridServices : public GridStatusLine,
                              public GridBusy,
                              public GridMessages,
                              public GridColorDialog,
                              public NewGridDialog,
                              public GridDrawingDialogs,
                              public GridToolPictures,
                              public GridDesignSink {
public:
    struct NewGridAnswer {
        int16_t width;
        int16_t height;
        int32_t color;
    };

    // Status line.
    void SetStatusText(const std::string& text) override {
        statusText = text;
        statusTexts.push_back(text);
    }
    // Busy state and messages.
    void BeginBusy() override { record("BeginBusy"); }
    void EndBusy() override { record("EndBusy"); }
    void ReportError(int16_t Code) override { record("ReportError " + std::to_string(Code)); }
    // Colour dialog component.
    bool AddColor(int32_t Color) override {
        record("AddColor " + std::to_string(Color));
        return addColorAnswer;
    }
    void RemoveColor(int32_t Color) override { record("RemoveColor " + std::to_string(Color)); }
    // New-grid dialog: answers newGridAnswer, or cancels without one.
    std::optional<NewGridChoice> Ask(const NewGridChoice& start) override {
        record("NewGridDialog " + std::to_string(start.GridWidth) + "x" + std::to_string(start.GridHeight) + " " +
               std::to_string(start.Color));
        if (!newGridAnswer)
            return std::nullopt;
        return NewGridChoice{newGridAnswer->width, newGridAnswer->height, newGridAnswer->color};
    }
    // Drawing dialogs: the text and symbols dialogs answer textAnswer and
    // symbolFontAnswer, or are cancelled without one.
    bool ShowTextDialog(GridTextStamp& stamp) override {
        record("TextDialog " + stamp.Text + " " + stamp.TextFont.Name);
        textStampsSeen.push_back(stamp);
        if (!textAnswer)
            return false;
        stamp.Text = textAnswer->Text;
        stamp.TextFont = textAnswer->TextFont;
        return true;
    }
    bool ShowSymbolsDialog(GridSymbolStamp& stamp) override {
        record("SymbolsDialog " + stamp.FontName);
        if (!symbolFontAnswer)
            return false;
        stamp.FontName = *symbolFontAnswer;
        return true;
    }
    void ShowSymmetryDialog(int16_t w, int16_t h) override { dialog("SymmetryDialog", w, h); }
    void ShowRollDialog(int16_t w, int16_t h) override { dialog("RollDialog", w, h); }
    void ShowGradientDialog(int16_t w, int16_t h) override { dialog("GradientDialog", w, h); }
    // Tool pictures: picture n of the top bar is n x 1 pixels, of the left
    // bar n x 2, white but for a red first pixel.
    platform::gui::Picture TopBarPicture(int16_t Number) const override { return picture(Number, 1); }
    platform::gui::Picture LeftBarPicture(int16_t Number) const override { return picture(Number, 2); }

    // The sink.
    void StatusUpdate(std::string& Status) override { record("StatusUpdate " + Status); }
    void OpenDesign() override { record("OpenDesign"); }
    void SaveDesign() override { record("SaveDesign"); }
    void Print() override { record("Print"); }
    void Copy() override { record("Copy"); }
    void Paste() override { record("Paste"); }
    void AddToPortfolio() override { record("AddToPortfolio"); }
    void AddToMosaic() override { record("AddToMosaic"); }
    void SendToPresentation() override { record("SendToPresentation"); }
    void SendToEfx() override { record("SendToEfx"); }
    void SendTo() override { record("SendTo"); }
    void Wondras() override { record("Wondras"); }
    void ShowColorPalette(int32_t& Color) override { record("ShowColorPalette " + std::to_string(Color)); }
    void ShowGrid() override { record("ShowGrid"); }
    void ViewChanged(const QRect& area) override { viewChanges.push_back(area); }
    void OverlaysChanged() override { ++overlayChanges; }
    void DesignFrameChanged() override { record("DesignFrameChanged"); }
    void ToolIconChanged() override { record("ToolIconChanged"); }
    void CurrentColorChanged() override { record("CurrentColorChanged"); }
    void ViewPointerChanged() override { record("ViewPointerChanged"); }
    void BackColorChanged() override { record("BackColorChanged"); }
    void ToolStatesChanged() override {
        if (design)
            toldStates = design->ToolStates();
        if (whenToolStatesChange)
            whenToolStatesChange();
    }
    // Counted, not logged: the logs tell what the page shows.
    void HistoryChanged() override { ++historyChanges; }
    void ConfigurePalette(int16_t CellSize, bool ShowPopups) override {
        record("ConfigurePalette " + std::to_string(CellSize) + (ShowPopups ? " true" : " false"));
    }
    // Rebuilding the strip announces its current colour, as the strip does.
    void ShowPalette() override {
        record("ShowPalette");
        if (design)
            design->PaletteNewCurrentColor(stripColor);
    }
    void ShowPopupMenu() override { record("ShowPopupMenu"); }
    // The question before a changed design is replaced: answers
    // mayReplaceAnswer.
    bool MayReplaceDesign() override {
        record("MayReplaceDesign");
        return mayReplaceAnswer;
    }

    // The calls recorded whose text begins with the prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        return found;
    }

    std::vector<std::string> calls;
    std::string statusText;
    std::vector<std::string> statusTexts;
    GridToolStates toldStates;
    // Runs after the model told a change of what its tools offer.
    std::function<void()> whenToolStatesChange;
    bool addColorAnswer = true;
    bool mayReplaceAnswer = true;
    std::optional<NewGridAnswer> newGridAnswer;
    std::optional<GridTextStamp> textAnswer;
    std::optional<std::string> symbolFontAnswer;
    std::vector<GridTextStamp> textStampsSeen;
    std::vector<QRect> viewChanges;
    int overlayChanges = 0;
    int historyChanges = 0;
    // The palette strip's own current colour, announced when it is shown.
    int32_t stripColor = 0;
    // The model the strip announces to; set by the fixture.
    GridDesign* design = nullptr;
    // What a dialog does to the design while it is open.
    std::function<void()> whileDialogOpen;

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
    void dialog(const std::string& name, int16_t w, int16_t h) {
        record(name + " " + std::to_string(w) + "x" + std::to_string(h));
        if (whileDialogOpen)
            whileDialogOpen();
    }
    static platform::gui::Picture picture(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        return platform::gui::Picture(image);
    }
};

// A model made with the recorder, with 15 twips a pixel, the drawing dialogs
// present and the image server recorded unless a test sets another.
class GridDesignTest : public ::testing::Test {
protected:
    GridDesignTest() { platform::gui::setTwipsPerPixel(15); }
    ~GridDesignTest() override { platform::gui::setTwipsPerPixel(0); }

    GridDesign& model() {
        if (!model_) {
            model_ = std::make_unique<GridDesign>(
                GridDesignServices{fakes, fakes, fakes, fakes, fakes, fakes, withDrawingDialogs ? &fakes : nullptr,
                                   core::ImageServer(connection), gridcolors::GridLine},
                fakes);
            fakes.design = model_.get();
        }
        return *model_;
    }
    // The page shown for the first time: a blank 8 x 8 design of the stored
    // size, with no calls recorded yet.
    GridDesign& shown() {
        model().Initialize();
        fakes.calls.clear();
        fakes.statusTexts.clear();
        fakes.viewChanges.clear();
        fakes.overlayChanges = 0;
        return model();
    }
    // Loads plain pattern text and checks that it was taken.
    void load(const std::string& text) { ASSERT_TRUE(model().SetPattern(text)); }
    // A blank design of the size and colour.
    void blank(int16_t width, int16_t height, int32_t color = gridcolors::White) {
        model().CreateNewGrid(width, height, color);
    }
    // The design's rows, "#" where a cell has the colour.
    std::vector<std::string> cells(int32_t color) { return testsupport::surfaceRows(model().Design(), color); }
    // The view's centre of cell (column, row), in view pixels.
    double at(int cell) { return cell * model().GridCellSize() + model().GridCellSize() / 2.0; }
    void press(int column, int row, int16_t button = GridDesign::LeftButton, int16_t shift = 0) {
        model().MouseDown(button, shift, at(column), at(row));
    }
    void drag(int column, int row) { model().MouseMove(GridDesign::LeftButton, 0, at(column), at(row)); }
    void release(int column, int row, int16_t button = GridDesign::LeftButton, int16_t shift = 0) {
        model().MouseUp(button, shift, at(column), at(row));
    }
    // A whole drag with the left button from one cell to another.
    void stroke(int fromColumn, int fromRow, int toColumn, int toRow) {
        press(fromColumn, fromRow);
        drag(toColumn, toRow);
        release(toColumn, toRow);
    }
    // Pen strokes on single cells.
    void dab(int column, int row) {
        press(column, row);
        release(column, row);
    }
    std::string plainPattern() { return modMain::UnpackDesign(model().Pattern()); }

    RecordingGridServices fakes;
    std::shared_ptr<testsupport::RecordingImageServer> recorder = std::make_shared<testsupport::RecordingImageServer>();
    // The server the model calls: the recorder unless a test sets another
    // before the model is made.
    std::shared_ptr<core::ImageServerConnection> connection = recorder;
    bool withDrawingDialogs = true;

private:
    std::unique_ptr<GridDesign> model_;
};
