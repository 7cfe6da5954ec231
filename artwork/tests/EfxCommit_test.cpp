// Committing the art work to a new design: the dialog and the page's commit.
#include "artwork/frmExfCommit.h"
#include "artwork/shared/EfxPictureBox.h"
#include "artwork/tests/EfxFixture.h"
#include "core/model/DesignContainer.h"
#include "core/model/PatternText.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

using efxtest::EfxTest;
using efxtest::withCommitDialog;
using testing::ElementsAre;
using testsupport::control;
using testsupport::named;

namespace {

// Clicks OK with whatever the sliders hold at that moment, so on an untouched dialog it confirms
// 150 by 150.
void pressOK(frmExfCommit& dialog) { control<QPushButton>(dialog, "cmdOK").click(); }

// The commit dialog's answers that are no confirmation.
const std::pair<const char*, std::function<void(frmExfCommit&)>> NotConfirmed[] = {
    {"Cancel", [](frmExfCommit& dialog) { control<QPushButton>(dialog, "cmdCancel").click(); }},
    {"Esc", [](frmExfCommit& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    {"close box", [](frmExfCommit& dialog) { dialog.close(); }},
};

} // namespace

TEST(CommitDialog, StartsAt150CellsASideAndGivesTheSizeOnlyWhenConfirmed) {
    {
        frmExfCommit dialog;
        EXPECT_EQ(dialog.windowTitle(), "Commit art work");
        for (Zbslider* slider : {named<Zbslider>(dialog, "sldWidth"), named<Zbslider>(dialog, "sldHeight")}) {
            EXPECT_EQ(slider->Min(), 1);
            EXPECT_EQ(slider->Max(), 150);
            EXPECT_EQ(slider->Value(), 150);
        }
        control<Zbslider>(dialog, "sldWidth").setValue(20);
        // Width and height get different values, so an answer with the two swapped would fail
        // below. 1 is also the lowest value the slider takes.
        control<Zbslider>(dialog, "sldHeight").setValue(1);
        std::optional<CommitGrid> grid;
        // Ask does not return until the dialog is answered, so the click has to come from the
        // helper's timer while Ask is running. The sliders were set before that and must keep
        // their values when the dialog opens.
        withCommitDialog(pressOK, [&] { grid = dialog.Ask(); });
        // Stops here when no size came back, because the next lines dereference the optional.
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->GridWidth, 20);
        EXPECT_EQ(grid->GridHeight, 1);
    }
    // A fresh dialog for each answer, so that one closed by an earlier answer cannot influence the
    // next. The empty optional is what tells a cancel from a size.
    for (const auto& [what, answer] : NotConfirmed) {
        frmExfCommit dialog;
        std::optional<CommitGrid> grid;
        withCommitDialog(answer, [&] { grid = dialog.Ask(); });
        EXPECT_FALSE(grid) << what;
        EXPECT_FALSE(dialog.isVisible()) << what;
    }
}

TEST_F(EfxTest, ConfirmingUntouchedCommitsTheArtWorkAt150CellsASide) {
    makePage();
    page->SetPattern(modMain::BlankPattern(8, 8, "#FF0000"));
    // Commit resamples the art work on show, so it has to be made first. Without this step the
    // commit ends in an error, as AFailedCommitKeepsTheDesignAndItsSettings shows.
    page->ApplyEffects();
    withCommitDialog(pressOK, [&] { page->Commit(); });
    EXPECT_EQ(page->Design().DesignWidth(), 150);
    EXPECT_EQ(page->Design().DesignHeight(), 150);
    // The art work on show (the last resize's answer) resampled.
    EXPECT_EQ(imageObjects->described()[3], "imh08(150, len, @3, 1, 150)");
    EXPECT_TRUE(reported.empty());
}

TEST_F(EfxTest, OnTheBuiltServerAOneCellCommitHasTheArtWorksMeanColourAndNoEffects) {
    makePageOnBuiltServer();
    page->SetPattern(efxtest::redBlueDesign(8, 8));
    control<Zbslider>(*page, "sldRotate").setValue(90);
    control<QCheckBox>(*page, "chkFlip").setChecked(true);
    control<Zbslider>(*page, "sldHue").setValue(30);
    control<QRadioButton>(*page, "optSwirl", artwork::SwirlClockwise).setChecked(true);
    page->ApplyEffects();
    // Drops the status texts of ApplyEffects, so that the count at the end covers the commit
    // alone.
    window.statusTexts.clear();

    // Commit opens its own dialog, which cannot be reached beforehand, so the sliders are set from
    // inside the answer, just before OK.
    withCommitDialog(
        [](frmExfCommit& dialog) {
            control<Zbslider>(dialog, "sldWidth").setValue(1);
            control<Zbslider>(dialog, "sldHeight").setValue(1);
            control<QPushButton>(dialog, "cmdOK").click();
        },
        [&] { page->Commit(); });

    // A failed commit leaves its code in reported, and the old design would then be measured in
    // place of the new one.
    ASSERT_TRUE(reported.empty());
    EXPECT_EQ(page->Design().DesignWidth(), 1);
    const QColor cell = page->Design().picDraw().image().pixelColor(0, 0);
    // Half of the cells are #FF0000 and half #0000FF, so red and blue each average 255 / 2, about
    // 128, and green stays 0. The margin of 16 leaves room for the resampling.
    EXPECT_NEAR(cell.red(), 128, 16);
    EXPECT_NEAR(cell.green(), 0, 16);
    EXPECT_NEAR(cell.blue(), 128, 16);
    // Every effect back at its default, and the new design made into art work.
    EXPECT_EQ(control<Zbslider>(*page, "sldRotate").Value(), 0);
    EXPECT_FALSE(control<QCheckBox>(*page, "chkFlip").isChecked());
    EXPECT_EQ(control<Zbslider>(*page, "sldHue").Value(), 100);
    EXPECT_TRUE(control<QRadioButton>(*page, "optSwirl", artwork::SwirlAntiClockwise).isChecked());
    EXPECT_EQ(window.statusTexts.size(), 22u);
    EXPECT_EQ(shownArtWork().size(), QSize(480, 480));
}

TEST_F(EfxTest, CancelEscAndTheCloseBoxChangeNothing) {
    makePage();
    page->SetPattern(modMain::BlankPattern(8, 8, "#FF0000"));
    // A setting off its default makes the text below differ from that of a plain design, so a
    // commit that reset the effects would be noticed.
    control<Zbslider>(*page, "sldSwirl").setValue(45);
    page->ApplyEffects();
    const std::string text = page->Pattern();
    const QImage shown = shownArtWork();
    // Forgets the calls made by ApplyEffects. What is recorded from here on could only come from
    // the cancelled commits, and there must be none.
    imageObjects->reset();
    for (const auto& [what, answer] : NotConfirmed) {
        withCommitDialog(answer, [&] { page->Commit(); });
        EXPECT_EQ(page->Pattern(), text) << what;
        EXPECT_EQ(shownArtWork(), shown) << what;
    }
    EXPECT_TRUE(imageObjects->calls.empty());
    EXPECT_TRUE(reported.empty());
}

TEST_F(EfxTest, EscapeStopsTheCommitsResizePartWayAndChangesNothing) {
    makePage();
    page->show();
    page->SetPattern(modMain::BlankPattern(8, 8, "#FF0000"));
    control<Zbslider>(*page, "sldSwirl").setValue(45);
    page->ApplyEffects();
    const std::string text = page->Pattern();
    const QImage shown = shownArtWork();
    // Set only after ApplyEffects, so the art work is made without waiting and the first imh08
    // call held up is the one of the commit.
    imageObjectsStop->stopIn("imh08");
    // Must exist before Commit is called, since Commit returns only after the waiting resize has
    // been cancelled.
    testsupport::EscapeWhenWaiting escape(*imageObjectsStop, page.get());
    withCommitDialog(pressOK, [&] { page->Commit(); });

    EXPECT_TRUE(escape.pressed());
    EXPECT_EQ(imageObjectsStop->stopped(), 1) << "the resize watched the job's flag";
    EXPECT_EQ(page->Pattern(), text);
    EXPECT_EQ(shownArtWork(), shown);
    EXPECT_TRUE(reported.empty());
}

TEST_F(EfxTest, AFailedCommitKeepsTheDesignAndItsSettings) {
    makePage();
    page->SetPattern(modMain::BlankPattern(8, 8, "#FF0000"));
    control<Zbslider>(*page, "sldSwirl").setValue(45);
    const std::string text = page->Pattern();
    // No art work made yet.
    withCommitDialog(pressOK, [&] { page->Commit(); });
    EXPECT_THAT(reported, ElementsAre(10));
    EXPECT_THAT(reasons, ElementsAre(testing::HasSubstr("Invalid image")));
    EXPECT_EQ(page->Pattern(), text);

    page->ApplyEffects();
    reported.clear();
    reasons.clear();
    // failingCall counts from 1, so this picks the very next call: with 3 calls recorded, the 4th
    // fails. It has to be worked out after ApplyEffects, whose calls are recorded too.
    imageObjects->failingCall = imageObjects->calls.size() + 1;
    withCommitDialog(pressOK, [&] { page->Commit(); });
    EXPECT_THAT(reported, ElementsAre(10));
    EXPECT_THAT(reasons, ElementsAre(testing::HasSubstr("made to fail")));
    EXPECT_EQ(page->Pattern(), text);
    EXPECT_EQ(control<Zbslider>(*page, "sldSwirl").Value(), 45);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
}
