// The drawing-dialog launcher: the stamping dialogs reached through their
// interfaces, the symmetry, roll and gradient dialogs opened on the design;
// and the whole way from the grid's tool bar through a real design model,
// its snapshots and its pointer.
#include "grid/GridDialogLauncher.h"

#include "core/ui/tests/FakeMainWindow.h"
#include "grid/DirectionPad.h"
#include "grid/StampDialogs.h"
#include "grid/frmSymmetry.h"
#include "grid/model/tests/GridDesignFixture.h"
#include "grid/tests/DrawingDialogTestSupport.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "testsupport/RecordingImageServer.h"

#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using testsupport::named;
using testsupport::namedArray;

using testing::ElementsAre;

namespace {

// Stamping dialogs that write their colour over the whole design when
// confirmed, and answer as told.
struct FakeTextDialog : TextStampDialog {
    // Notes the call before looking at the answer, so cancelled runs are recorded too. With no
    // answer set it returns false and leaves both stamp and design alone.
    bool Run(GridTextStamp& stamp, DesignPicture& design) override {
        seen.push_back(stamp);
        designs.push_back(&design);
        if (!answer)
            return false;
        // A single pixel is enough, because the real design spreads it over its whole grid; the
        // tests then look for a full row of that colour.
        design.SetWorkpicture(
            platform::gui::Picture(testsupport::solidImage(1, 1, platform::gui::toQColor(stamp.Color))));
        // Only text and font go back to the caller. The colour and the other numbers in the answer
        // are ignored, which is why the tests leave them at 0.
        stamp.Text = answer->Text;
        stamp.TextFont = answer->TextFont;
        return true;
    }
    // Empty means that the user cancels.
    std::optional<GridTextStamp> answer;
    std::vector<GridTextStamp> seen;
    std::vector<DesignPicture*> designs;
};

// Works like the text dialog above, but the font name is all that it keeps and hands back.
struct FakeSymbolDialog : SymbolStampDialog {
    bool Run(GridSymbolStamp& stamp, DesignPicture& design) override {
        seen.push_back(stamp.FontName);
        designs.push_back(&design);
        if (!answer)
            return false;
        design.SetWorkpicture(
            platform::gui::Picture(testsupport::solidImage(1, 1, platform::gui::toQColor(stamp.Color))));
        stamp.FontName = *answer;
        return true;
    }
    std::optional<std::string> answer;
    std::vector<std::string> seen;
    std::vector<DesignPicture*> designs;
};

class GridDialogLauncherTest : public testing::Test {
protected:
    GridDialogLauncherTest() { platform::gui::setTwipsPerPixel(15); }
    ~GridDialogLauncherTest() override { platform::gui::setTwipsPerPixel(0); }

    // Passes on the painter factory as it stands at the moment of the call, so a test that wants
    // another one must change painterServer first.
    GradientDialogServices gradientServices(core::ImageServer server = core::ImageServer()) {
        return {window, window, messages, std::move(server), painterServer};
    }

    FakeMainWindow window;
    RecordingMessages messages;
    FakeTextDialog text;
    FakeSymbolDialog symbols;
    // The painter gets no picture: the dialogs open all the same.
    Zbgradient::ServerFactory painterServer = [] {
        return std::make_shared<testsupport::RecordingImageServer>(core::errorResult("no server"));
    };
};

TEST_F(GridDialogLauncherTest, TheStampingDialogsGetTheStampAndTheDesign) {
    FakeDesign design(testsupport::solidImage(4, 3, Qt::white));
    GridDialogLauncher launcher(design, &text, &symbols, gradientServices());
    GridTextStamp stamp{0x0000FF, 4, 3, "Hi", {"Serif", 12, true, false}};
    EXPECT_FALSE(launcher.ShowTextDialog(stamp)); // cancelled
    EXPECT_EQ(stamp.Text, "Hi");
    text.answer = GridTextStamp{0, 0, 0, "Ho", {"Sans", 9, false, true}};
    EXPECT_TRUE(launcher.ShowTextDialog(stamp));
    EXPECT_EQ(stamp.Text, "Ho");
    EXPECT_EQ(stamp.TextFont, (GridFont{"Sans", 9, false, true}));
    // Stops the test if a call is missing, since the next lines index into both lists.
    ASSERT_EQ(text.designs.size(), 2u);
    EXPECT_EQ(text.designs[0], &design);
    EXPECT_EQ(text.seen[0].Color, 0x0000FF);

    GridSymbolStamp symbol{0, 4, 3, "Wingdings"};
    symbols.answer = "Symbols";
    EXPECT_TRUE(launcher.ShowSymbolsDialog(symbol));
    EXPECT_EQ(symbol.FontName, "Symbols");
    EXPECT_EQ(symbols.designs.at(0), &design);

    // Without them the tools are cancelled ones.
    GridDialogLauncher bare(design, nullptr, nullptr, gradientServices());
    // A launcher without stamping dialogs must answer false, as for a cancel, and leave the stamp
    // unchanged.
    EXPECT_FALSE(bare.ShowTextDialog(stamp));
    EXPECT_FALSE(bare.ShowSymbolsDialog(symbol));
    EXPECT_EQ(symbol.FontName, "Symbols");
}

TEST_F(GridDialogLauncherTest, SymmetryRollAndGradientOpenModallyForTheSizeGiven) {
    FakeDesign design(testsupport::solidImage(6, 4, Qt::white));
    QWidget page;
    std::vector<std::string> shown;
    // The last argument is a hook that receives each dialog once it is set up. This one only looks
    // and returns without pressing OK, so nothing may be written to the design.
    GridDialogLauncher launcher(design, nullptr, nullptr, gradientServices(), &page, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &page);
        shown.push_back(dialog.windowTitle().toStdString());
        // One class serves both symmetry and roll, so the window title is what tells them apart.
        // The cast gives null for the gradient dialog, which the next check picks up.
        if (auto* steps = qobject_cast<frmSymmetry*>(&dialog))
            shown.back() += " " + std::to_string(steps->GridWidth()) + "x" + std::to_string(steps->GridHeight());
        if (auto* gradient = qobject_cast<frmGradient*>(&dialog))
            shown.back() += " " + std::to_string(gradient->GridWidth()) + "x" + std::to_string(gradient->GridHeight());
    });
    launcher.ShowSymmetryDialog(6, 4);
    launcher.ShowRollDialog(6, 4);
    launcher.ShowGradientDialog(6, 4);
    EXPECT_THAT(shown, ElementsAre("Symmetry Wondra! 6x4", "Roll Wondra! 6x4", "Gradient Wondra! 6x4"));
    EXPECT_TRUE(design.writes.empty());
}

// The grid's model with this launcher as its drawing dialogs, on the
// image server as built; each dialog is driven by the test.
class DialogToolsThroughTheDesignTest : public GridDialogLauncherTest {
protected:
    // Hands the model's calls to the launcher, which can only be made
    // once the model it works on exists.
    struct LaterDialogs : GridDrawingDialogs {
        bool ShowTextDialog(GridTextStamp& stamp) override { return target->ShowTextDialog(stamp); }
        bool ShowSymbolsDialog(GridSymbolStamp& stamp) override { return target->ShowSymbolsDialog(stamp); }
        void ShowSymmetryDialog(int16_t w, int16_t h) override { target->ShowSymmetryDialog(w, h); }
        void ShowRollDialog(int16_t w, int16_t h) override { target->ShowRollDialog(w, h); }
        void ShowGradientDialog(int16_t w, int16_t h) override { target->ShowGradientDialog(w, h); }
        // Not owned, and null until SetUp points it at the launcher. The methods above use it
        // unchecked, so the design must not open a dialog before then.
        GridDrawingDialogs* target = nullptr;
    };

    void SetUp() override {
        // An assertion, because these tests cannot go on without the real image server.
        ASSERT_TRUE(testsupport::registerBuiltImageServer());
        // Drops the base fixture's failing factory before gradientServices() below hands it on;
        // here the gradient is really to be painted.
        painterServer = {};
        // The design needs its dialogs and the launcher needs the design. The circle is broken by
        // giving the design the forwarder first, then making the launcher, then joining the two.
        design = std::make_unique<GridDesign>(GridDesignServices{fakes, fakes, fakes, fakes, fakes, fakes, &later,
                                                                 core::ImageServer(), gridcolors::GridLine},
                                              fakes);
        launcher = std::make_unique<GridDialogLauncher>(*design, &text, &symbols, gradientServices(), nullptr,
                                                        [this](QDialog& dialog) { drive(dialog); });
        later.target = launcher.get();
        // Comes last, when the forwarder already has its target.
        design->Initialize();
    }

    // What the user does in the dialog that opens.
    void drive(QDialog& dialog) {
        // Shown without blocking. The clicks below take effect at once, so the result is settled
        // by the time this returns to the launcher.
        dialog.show();
        if (auto* steps = qobject_cast<frmSymmetry*>(&dialog)) {
            named<DirectionPad>(*steps, "padDirection")->button(step)->click();
            named<QPushButton>(*steps, "cmdOK")->click();
        } else if (auto* gradient = qobject_cast<frmGradient*>(&dialog)) {
            named<QPushButton>(*gradient, "cmdOK")->click();
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    std::vector<std::string> redCells() { return testsupport::surfaceRows(design->Design(), gridcolors::Red); }

    // The order matters at the end: members are destroyed in reverse, so the launcher goes before
    // the design it refers to, and the design before the forwarder and the fakes it was given.
    RecordingGridServices fakes;
    LaterDialogs later;
    std::unique_ptr<GridDesign> design;
    std::unique_ptr<GridDialogLauncher> launcher;
    // The direction that drive presses in the symmetry and roll dialogs; a test sets it before
    // choosing the tool.
    PadDirection step = PadDirection::Right;
};

TEST_F(DialogToolsThroughTheDesignTest, SymmetryRollAndGradientChangeTheDesignAndCanBeUndone) {
    // The rows compared below are eight letters long.
    ASSERT_EQ(design->GridWidth(), 8);
    design->SetColor(gridcolors::Red);
    design->MouseDown(GridDesign::LeftButton, 0, 1, 1); // the pen on the top-left cell
    design->MouseUp(GridDesign::LeftButton, 0, 1, 1);
    // The stroke is drawn but not yet in the history; it is recorded when the next tool is chosen,
    // hence the two new entries below.
    const size_t start = design->History().count();

    step = PadDirection::Right;
    design->ToolLeftSelect(GridDesign::SymmetryTool);
    // Mirroring to the right copies the red cell of column 0 into column 7.
    EXPECT_EQ(redCells()[0], "#......#");
    EXPECT_EQ(design->History().count(), start + 2); // the pen stroke, then the symmetry

    step = PadDirection::Bottom;
    design->ToolLeftSelect(GridDesign::RollTool);
    // Rolling down by one moves the mirrored row from 0 to 1.
    EXPECT_EQ(redCells()[1], "#......#");
    EXPECT_EQ(design->History().count(), start + 3);

    design->ToolLeftSelect(GridDesign::GradientTool);
    EXPECT_EQ(design->History().count(), start + 4);
    // The gradient covers the whole design, so no pure red cell is left.
    EXPECT_EQ(redCells()[1], "........");
    EXPECT_TRUE(design->CanUndo());

    // Each call with 0 goes one step back: the first brings back the rolled design, the second the
    // mirrored one with its red cells in row 0 again.
    design->StepThruHistory(0);
    EXPECT_EQ(redCells()[1], "#......#");
    design->StepThruHistory(0);
    EXPECT_EQ(redCells()[0], "#......#");
    EXPECT_EQ(redCells()[1], "........");
    // Errors could be reported by the dialogs or by the model, so both recorders are checked.
    EXPECT_TRUE(messages.codes.empty());
    EXPECT_TRUE(fakes.callsStartingWith("ReportError").empty());
}

TEST_F(DialogToolsThroughTheDesignTest, TextAndDingsTakeNoSnapshotAndLeaveTheArrowOverTheView) {
    // Chosen first so that there is a drawing tool to return to; the text tool runs its dialog and
    // does not stay the current one.
    design->ToolLeftSelect(GridDesign::BoxTool);
    design->SetColor(gridcolors::Red);
    const size_t start = design->History().count();

    text.answer = GridTextStamp{0, 0, 0, "Hi", {"Serif", 12, true, false}};
    design->ToolLeftSelect(GridDesign::TextTool);
    EXPECT_EQ(redCells()[0], "########");        // stamped,
    EXPECT_EQ(design->History().count(), start); // not yet recorded
    EXPECT_EQ(design->ViewPointer(), GridPointer::Arrow);
    EXPECT_EQ(design->CurrentTool(), GridDesign::BoxTool);

    text.answer.reset();
    // Blue tells the later symbol stamp from the red text stamp.
    design->SetColor(gridcolors::Blue);
    design->ToolLeftSelect(GridDesign::TextTool);    // cancelled: text and font stay
    EXPECT_EQ(design->History().count(), start + 1); // the first stamp, recorded as the tool was chosen
    ASSERT_EQ(text.seen.size(), 2u);
    // The design remembered the confirmed text and font and offers them again, and the cancel does
    // not clear them.
    EXPECT_EQ(text.seen[1].Text, "Hi");
    EXPECT_EQ(text.seen[1].TextFont, (GridFont{"Serif", 12, true, false}));
    EXPECT_EQ(design->LastStampText(), "Hi");

    symbols.answer = "Symbols";
    design->ToolLeftSelect(GridDesign::DingsTool);
    EXPECT_EQ(testsupport::surfaceRows(design->Design(), gridcolors::Blue)[0], "########");
    // The cancelled text run left nothing to record, and the symbol stamp itself still waits, so
    // the count stands still.
    EXPECT_EQ(design->History().count(), start + 1);
    EXPECT_EQ(design->SymbolFont().Name, "Symbols");
    EXPECT_EQ(design->ViewPointer(), GridPointer::Arrow);

    design->ToolLeftSelect(GridDesign::PenTool);
    EXPECT_EQ(design->ViewPointer(), GridPointer::Pen);
    // Choosing the pen records the waiting symbol stamp, just as the second choice of the text
    // tool recorded the first stamp.
    EXPECT_EQ(design->History().count(), start + 2);
}

} // namespace
