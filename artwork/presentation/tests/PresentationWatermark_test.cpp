// The Presentation page's Watermark command: the source fitted to the box
// goes to the dialog; OK makes the stamped picture the source, Cancel keeps it.
#include "artwork/presentation/frmWatermark.h"
#include "artwork/presentation/tests/PresentationFixture.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QPushButton>
#include <functional>

using presentationtest::portfolioOf;
using presentationtest::PresentationTest;
using testsupport::control;

TEST_F(PresentationTest, WatermarkOKMakesTheStampedPictureTheSource) {
    makePage();
    page->Initialize();
    // The page's items and their count are separate settings of the fake window, so both have to
    // be set.
    window.pagePortfolio = portfolioOf({"mark"});
    window.pagePortfolioItems = 1;
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    // The box is 160 by 120, a ratio of 4:3, while the source is 30 by 20, a ratio of 3:2. The
    // dialog must get exactly 160 by 120, so the fitting fills the box and does not keep the
    // proportions.
    control<Zbslider>(*page, "sldWidth").setValue(160);
    control<Zbslider>(*page, "sldHeight").setValue(120);
    QSize given;
    // The hook runs while the page's own command is waiting for the dialog, so these steps stand
    // for the user's and their order counts: a mark is picked before it is applied, and applied
    // before the dialog is accepted.
    inDialog = [&](frmWatermark& dialog) {
        given = dialog.Request().Workpicture.image().size();
        dialog.PickMark(0);
        dialog.ApplyMark();
        testsupport::control<QAction>(dialog, "mnuFileUseCurrent").setChecked(true);
        dialog.AcceptPicture();
    };
    // Starting the record afresh makes call 0 the fitting that the command begins with.
    server->reset();
    page->ToolLeftSelect(1);
    EXPECT_EQ(given, QSize(160, 120)) << "the source fitted to the box";
    // The height comes first and the width last, the same places (0 and 4) from which fakeAnswer
    // reads them.
    EXPECT_EQ(server->described()[0], "imh08(120, len, @in, 10, 160)");
    EXPECT_TRUE(page->UseCurrentPortfolio());
    // The stamped picture is the new source and was framed.
    const auto& frame = server->calls.back();
    // The framing has to be the last call: had it come before the stamp, the page would show the
    // picture without its mark.
    ASSERT_EQ(frame.method, "imh03");
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PresentationTest, WatermarkCancelKeepsTheSourceButRemembersAChosenFile) {
    makePage();
    page->Initialize();
    testsupport::TempDir dir;
    // The path is what the fake window answers when the dialog asks for a file, so no file dialog
    // opens.
    window.promptedPortfolio = presentationtest::portfolioFile(dir.file("chosen.vjPort"), {"mark"});
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    inDialog = [](frmWatermark& dialog) {
        dialog.OpenWatermarkPortfolio();
        dialog.reject();
    };
    page->Watermark();
    // The file opened in the dialog is kept even though the dialog was rejected; the stamped
    // picture alone depends on OK.
    EXPECT_EQ(page->WatermarkPortfolio(), dir.file("chosen.vjPort"));
    EXPECT_FALSE(page->UseCurrentPortfolio());
    EXPECT_FALSE(page->Dirty()) << "nothing was rendered";
    server->reset();
    // Apply sends the page's source as argument 2 of its first call, so decoding that argument
    // shows which picture the page holds.
    page->Apply();
    const QImage source = testsupport::decodedImage(server->calls[0].text(2));
    EXPECT_EQ(source.size(), QSize(30, 20)) << "the source as it was";
    EXPECT_EQ(source.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PresentationTest, AWatermarkWhoseSourceCannotBeFittedIsReported) {
    makePage();
    page->Initialize();
    page->Watermark();
    EXPECT_EQ(dialogsShown, 0) << "no source: nothing happens";
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    // Calls are counted from 1, so this number is the next call, the fitting that Watermark makes
    // before it opens the dialog.
    server->failingCall = server->calls.size() + 1;
    const std::string statusBefore = window.statusText;
    page->Watermark();
    EXPECT_EQ(dialogsShown, 0);
    // The size is asserted because the next line reads the first message.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].code, 10);
    EXPECT_EQ(window.statusText, statusBefore) << "the line shows again what it showed";
}

// Framing and fitting a large picture are jobs: Escape while one runs gives
// a picture just given up again, and opens no watermark dialog.
TEST_F(PresentationTest, ACancelledFramingGivesThePictureUpAndACancelledFittingOpensNoDialog) {
    auto stops = std::make_shared<testsupport::StoppableImageServer>(std::make_shared<core::LumexaConnection>());
    // The stoppable server goes into the context before the page is made, so that the page's calls
    // pass through it.
    pageContext.context.imageServers.perCall = core::ImageServer(stops);
    makePageOnBuiltServer();
    page->Initialize();
    QWidget shown;
    shown.show();
    // The stop is set for one method and lifted afterwards, so later commands run through. Without
    // the check of pressed(), a command that didn't reach the method would look like a cancelled
    // one.
    const auto escapeIn = [&](const char* method, const std::function<void()>& command) {
        stops->stopIn(method);
        testsupport::EscapeWhenWaiting escape(*stops, &shown);
        command();
        EXPECT_TRUE(escape.pressed()) << method;
        stops->stopIn("");
    };
    // The centre lies inside the frame, so its colour is that of the picture and not of the canvas
    // around it.
    const auto framedCentre = [&] {
        const QImage framed = page->Workpicture().image();
        return framed.pixelColor(framed.width() / 2, framed.height() / 2);
    };

    // Sent to the empty page: it stays empty.
    page->setAsArtWork(true);
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::blue)));
    escapeIn("imh03", [&] { page->Apply(); });
    EXPECT_FALSE(page->HasWork());
    EXPECT_TRUE(control<QWidget>(*page, "picPicture").isHidden());
    EXPECT_FALSE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());
    EXPECT_FALSE(page->Dirty());

    // Sent over a framed picture: the page goes back to it.
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::red)));
    page->Apply();
    ASSERT_EQ(framedCentre(), QColor(Qt::red));
    // Blue is now the source but has not been framed. After the Escape, Apply runs again with no
    // picture set in between, so a red centre shows that the source went back too, and not just
    // the display.
    page->setWorkpicture(platform::gui::Picture(testsupport::solidImage(30, 20, Qt::blue)));
    escapeIn("imh03", [&] { page->Apply(); });
    page->Apply();
    EXPECT_EQ(framedCentre(), QColor(Qt::red));

    escapeIn("imh08", [&] { page->ToolLeftSelect(1); });
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(reported.empty());
    // A job that was stopped must still give the window back to the user.
    EXPECT_TRUE(window.enabled);
}
