#pragma once

#include "core/ui/tests/FakePageContext.h"
#include "grid/Dozudor.h"
#include "grid/Grid.h"
#include "grid/GridView.h"
#include "grid/Palette.h"
#include "grid/model/tests/GridColours.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/NamedControl.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/SurfaceRows.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testsupport::named;
using testsupport::namedArray;

// The "New grid" dialog: answers with the size and colour given, or cancels.
struct ScriptedNewGridDialog : NewGridDialog {
    struct Answer {
        int16_t width;
        int16_t height;
        int32_t color;
    };
    std::optional<NewGridChoice> Ask(const NewGridChoice&) override {
        ++asked;
        if (!answer)
            return std::nullopt;
        return NewGridChoice{answer->width, answer->height, answer->color};
    }
    std::optional<Answer> answer;
    int asked = 0;
};

// Drawing dialogs that record which opened and on what design, and change
// nothing.
struct RecordingDrawingDialogs : GridDrawingDialogs {
    explicit RecordingDrawingDialogs(DesignPicture& design, std::vector<std::string>& calls)
        : design(design), calls(calls) {}
    bool ShowTextDialog(GridTextStamp&) override { return record("Text"); }
    bool ShowSymbolsDialog(GridSymbolStamp&) override { return record("Dings"); }
    void ShowSymmetryDialog(int16_t w, int16_t h) override { record("Symmetry", w, h); }
    void ShowRollDialog(int16_t w, int16_t h) override { record("Roll", w, h); }
    void ShowGradientDialog(int16_t w, int16_t h) override { record("Gradient", w, h); }

    bool record(const std::string& name, int w = 0, int h = 0) {
        calls.push_back(name + (w ? " " + std::to_string(w) + "x" + std::to_string(h) : std::string()) + " on " +
                        std::to_string(design.GridWidth()) + "x" + std::to_string(design.GridHeight()));
        return false;
    }
    DesignPicture& design;
    std::vector<std::string>& calls;
};

// The design page on the fake main window, with 15 twips a pixel, the
// recording image server unless a test sets another connection before the
// page is made, and the drawing dialogs unless a test takes them away.
class GridPageTest : public ::testing::Test {
protected:
    GridPageTest() { platform::gui::setTwipsPerPixel(15); }
    ~GridPageTest() override {
        page_.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    Grid& page() {
        if (!page_) {
            GridDrawingDialogsMaker maker;
            if (withDrawingDialogs)
                maker = [this](DesignPicture& design, QWidget&) {
                    return std::make_shared<RecordingDrawingDialogs>(design, dialogCalls);
                };
            pageContext.context.imageServers.perCall = core::ImageServer(connection);
            page_ = MakeGridPage(pageContext.context,
                                 {.newGridDialog = &newGridDialog,
                                  .makeDrawingDialogs = maker,
                                  .reportError = [this](int16_t code) { reportedErrors.push_back(code); }});
            page_->resize(1000, 700);
        }
        return *page_;
    }
    // Controls by their names.
    QGroupBox& frGrid() { return *named<QGroupBox>(page(), "frGrid"); }
    ZbscrollPanel& ZbscrollPanel1() { return *named<ZbscrollPanel>(page(), "ZbscrollPanel1"); }
    QWidget& picCurrentColor() { return *named<QWidget>(page(), "picCurrentColor"); }
    QLabel& picCurrentTool() { return *named<QLabel>(page(), "picCurrentTool"); }
    Palette& Palette1() { return *named<Palette>(page(), "Palette1"); }
    QMenu& mnuPopup() { return *named<QMenu>(page(), "mnuPopup"); }
    // The page as the window shows it for the first time: a blank 8 x 8
    // design of 62 pixels a cell.
    Grid& shown() {
        page().show();
        page().Initialize();
        return page();
    }
    GridView& view() { return *named<GridView>(page(), "PicGrid"); }

    // Real mouse events on the view, at the centre of cell (column, row).
    QPoint at(int column, int row) {
        const int cell = page().GridCellSize();
        return {column * cell + cell / 2, row * cell + cell / 2};
    }
    void press(int column, int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mousePress(&view(), button, modifiers, at(column, row));
    }
    void moveTo(int column, int row) { QTest::mouseMove(&view(), at(column, row)); }
    void release(int column, int row, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseRelease(&view(), button, modifiers, at(column, row));
    }
    // A left drag from one cell to another, passing the cell between.
    void drag(int fromColumn, int fromRow, int toColumn, int toRow) {
        press(fromColumn, fromRow);
        moveTo((fromColumn + toColumn) / 2, (fromRow + toRow) / 2);
        moveTo(toColumn, toRow);
        release(toColumn, toRow);
    }

    // The design's rows, "#" where a cell has the colour.
    std::vector<std::string> cells(int32_t color) { return testsupport::surfaceRows(page().Design().Design(), color); }
    // The colour the view shows at a pixel, as painted (overlays included).
    QRgb shownAt(QPoint pixel) { return view().grab().toImage().pixel(pixel); }
    static QRgb rgb(int32_t color) { return platform::gui::toQColor(color).rgb(); }

    FakeMainWindow window;
    Dozudor dozudor;
    // The window's palette is the colour dialog component's, as in the
    // program.
    FakePageContext pageContext{window, &dozudor};
    ScriptedNewGridDialog newGridDialog;
    std::vector<std::string> dialogCalls;
    std::vector<int16_t> reportedErrors;
    std::shared_ptr<core::ImageServerConnection> connection = std::make_shared<testsupport::RecordingImageServer>();
    bool withDrawingDialogs = true;

private:
    std::unique_ptr<Grid> page_;
};
