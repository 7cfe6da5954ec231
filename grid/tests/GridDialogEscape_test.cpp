// Escape cancels every dialog of the design page, wherever the focus is.
#include "core/ui/tests/FakeMainWindow.h"
#include "grid/FontCatalogue.h"
#include "grid/frmColorPicker.h"
#include "grid/frmDings.h"
#include "grid/frmGradient.h"
#include "grid/frmPatternDefine.h"
#include "grid/frmSymmetry.h"
#include "grid/frmText.h"
#include "grid/model/tests/GridColours.h"
#include "grid/tests/DrawingDialogTestSupport.h"
#include "grid/tests/StampDialogTestSupport.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/tests/EscapeCancels.h"
#include "testsupport/RecordingImageServer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Holds what the dialogs are built on, so that it outlives each of them. The scale is fixed at 15
// twips to a pixel for the layout and put back to 0 afterwards.
class GridDialogEscapeTest : public testing::Test {
protected:
    GridDialogEscapeTest() { platform::gui::setTwipsPerPixel(15); }
    ~GridDialogEscapeTest() override { platform::gui::setTwipsPerPixel(0); }

    FakeMainWindow window;
    RecordingMessages messages;
    FakePaletteSource palette = defaultPaletteSource();
    // Four by four cells, matching the size of 4, 4 given to the symmetry, roll and gradient
    // dialogs.
    FakeDesign design{letterCells({"abcd", "efgh", "ijkl", "mnop"})};
    FakeDesignPicture stampedDesign{8, 6, gridcolors::White};
    // The painter gets no picture: the dialog opens all the same.
    Zbgradient::ServerFactory painterServer = [] {
        return std::make_shared<testsupport::RecordingImageServer>(core::errorResult("no server"));
    };
};

TEST_F(GridDialogEscapeTest, EscapeCancelsEveryDialogFromEveryControl) {
    // The table holds functions that make the dialogs, not the dialogs themselves, so each one is
    // built only when its turn comes and is destroyed before the next.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"New grid",
         [&] {
             return std::make_unique<frmPatternDefine>(
                 frmPatternDefine::Services{palette, window, gridcolors::GridLine});
         }},
        {"Symmetry", [&] { return std::make_unique<frmSymmetry>(frmSymmetry::Step::Mirror, design, 4, 4); }},
        {"Roll", [&] { return std::make_unique<frmSymmetry>(frmSymmetry::Step::Roll, design, 4, 4); }},
        {"Gradient",
         [&] {
             return std::make_unique<frmGradient>(
                 GradientDialogServices{window, window, messages, core::ImageServer(), painterServer}, design, 4, 4);
         }},
        {"Text",
         [&] {
             return std::make_unique<frmText>(palette, window, InstalledFontCatalogue(), stampedDesign,
                                              GridTextStamp{0, 1, 1, "", {"", 8}});
         }},
        {"Symbols",
         [&] {
             return std::make_unique<frmDings>(palette, window, InstalledFontCatalogue(), stampedDesign,
                                               GridSymbolStamp{0, 1, 1, ""});
         }},
    };
    for (const auto& [name, open] : dialogs) {
        const std::unique_ptr<QDialog> dialog = open();
        // The helper returns the controls from which Escape failed to cancel. Comparing with an
        // empty list, instead of testing for emptiness, makes a failure print which ones they
        // were.
        EXPECT_EQ(ControlsEscapeDoesNotCancel(*dialog), std::vector<std::string>{}) << name;
    }
    // FakeDesign notes a write even when it refuses it, so an empty list means that none was
    // attempted.
    EXPECT_TRUE(design.writes.empty());
    EXPECT_TRUE(stampedDesign.writes.empty());

    // The colour dialog lives on, only hidden by Escape.
    frmColorPicker picker;
    // The picker is a plain local and not a row of the table: the one object has to stand being
    // cancelled again and again.
    EXPECT_EQ(ControlsEscapeDoesNotCancel(picker), std::vector<std::string>{});
}

} // namespace
