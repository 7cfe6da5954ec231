/*
 * Drives the gradient painter against a recording image server, so the tests can compare the
 * requests sent, the colour grid built and the picture that reaches the target. Apply builds a
 * grid of colour cells, sends it to the server as a small image, has it stretched to the target's
 * size and puts the last answer on the target. The grid is built before the server is asked, so it
 * changes even when rendering fails. Refresh repeats the rendering on a resize, but only after the
 * settings have been loaded. Colours are numbers with red in the low byte: 0xBB7777 is #7777BB.
 */
#include "widgets/Zbgradient.h"

#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/ImageBytes.h"
#include "widgets/GradientPattern.h"
#include "widgets/tests/GradientTestSupport.h"

#include <QApplication>
#include <QFrame>
#include <gtest/gtest.h>
#include <memory>

using gradienttest::TestTarget;
using platform::gui::Picture;
using platform::gui::PropertyBag;
using testsupport::decodedImage;
using testsupport::imageBytes;
using testsupport::RecordingImageServer;

using gradienttest::End;
using gradienttest::Start;

namespace {

// Gives each test a target, a painter placed on it and a server that the painter obtains through a
// counting factory. A test steers failures by refuseServer, which stops the server from being
// created, or by the server's failingCall, which makes one numbered request fail.
class ZbgradientTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        target = std::make_unique<TestTarget>();
        painter = makePainter(target.get());
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    std::unique_ptr<Zbgradient> makePainter(QWidget* parent) {
        return std::make_unique<Zbgradient>(parent, [this] {
            // Counted before the refusal, so refused attempts count as well.
            ++serversMade;
            if (refuseServer)
                throw RunTimeError(ErrorNumber::CantCreateObject);
            return server;
        });
    }

    // The painter's settings saved and read back, as a host's load does.
    void reload() {
        // The values come back as they were; what the Refresh tests need is that ReadProperties
        // has run.
        PropertyBag bag;
        painter->WriteProperties(bag);
        painter->ReadProperties(bag);
    }

    // A first rendering to fall back on.
    void renderOnce() {
        painter->setFillMethod(1);
        painter->Apply();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(target->picture.isEmpty());
    }

    std::shared_ptr<RecordingImageServer> server = gradienttest::recordingServer();
    int serversMade = 0;
    bool refuseServer = false;
    // Members are destroyed in reverse order, so the painter goes before the target that was
    // passed as its parent. Keep target declared first: a parent widget deletes its remaining
    // children, and the unique_ptr would then delete the painter again.
    std::unique_ptr<TestTarget> target;
    std::unique_ptr<Zbgradient> painter;
};

TEST_F(ZbgradientTest, StartsWithTheValuesOfANewlyPlacedPainter) {
    EXPECT_EQ(painter->PatternWidth(), 2);
    EXPECT_EQ(painter->PatternHeight(), 1);
    // 12285815 is 0xBB7777, or #7777BB; the end colour 16767706 is 0xFFDADA, or #DADAFF.
    EXPECT_EQ(painter->StartColor(), 12285815);
    EXPECT_EQ(painter->EndColor(), 16767706);
    EXPECT_EQ(painter->FromDirection(), 2);
    EXPECT_EQ(painter->FillMethod(), 0);
    EXPECT_EQ(painter->EdgeSize(), 8);
    EXPECT_EQ(painter->Swirl(), 0);
    EXPECT_FALSE(painter->Flip());
    EXPECT_EQ(painter->CurrentImage(), "");
    EXPECT_TRUE(painter->CurrentPicture().isEmpty());
    EXPECT_EQ(painter->size(), QSize(28, 28));
}

TEST_F(ZbgradientTest, AGradientIsTheGridStretchedToTheTarget) {
    painter->setFillMethod(1);
    painter->setFromDirection(FromBottom);
    painter->Apply();

    // The stretching request carries the target's height first and its width fifth: 400 and 300
    // here, 120 and 250 for the 250 x 120 target in the Refresh test.
    ASSERT_EQ(server->described(), (std::vector<std::string>{"imh07(100, len, BMP, @in)",
                                                             "imh16(400, len, @1, 1, 300, 0, 0, 0, 0, 0, 8, 0)"}));
    const QImage grid = decodedImage(server->imageOf(1));
    // A vertical run needs one column and two rows, one pixel to a cell; the stretching makes the
    // shades between.
    ASSERT_EQ(grid.size(), QSize(1, 2));
    // From the bottom, the start colour lies in the last row and the end colour in the first.
    EXPECT_EQ(grid.pixel(0, 0), qRgb(0xDA, 0xDA, 0xFF));
    EXPECT_EQ(grid.pixel(0, 1), qRgb(0x77, 0x77, 0xBB));

    EXPECT_EQ(painter->CurrentImage(), server->answers.back());
    EXPECT_EQ(target->picture.fileBytes(), server->answers.back());
    EXPECT_EQ(painter->CurrentPicture().fileBytes(), server->answers.back());
    EXPECT_EQ(painter->CurrentPattern(), "Width=1\r\nHeight=2\r\nRow1=#DADAFF\r\nRow2=#7777BB");
}

TEST_F(ZbgradientTest, OneServerObjectServesThePainterForItsLife) {
    server->respond = [](const auto&) { return imageBytes("BMP", QImage(4, 4, QImage::Format_RGB32)); };
    painter->setFillMethod(1);
    painter->Apply();
    painter->setFillMethod(2);
    painter->Apply();
    // Converting a picture to a pattern uses the same server object as Apply, so the count stays
    // at 1.
    painter->setPatternPicture(Picture(QImage(8, 8, QImage::Format_RGB32)));
    EXPECT_EQ(serversMade, 1);
}

TEST_F(ZbgradientTest, NoFillTakesThePictureAwayAndKeepsTheLastRendering) {
    renderOnce();
    const std::string rendered = painter->CurrentImage();
    painter->setFillMethod(0);
    // Column 1, row 0. The low byte is red, so 0x123456 appears as #563412 in Row1 below.
    painter->setColor(1, 0, 0x123456);
    painter->Apply();
    EXPECT_TRUE(target->picture.isEmpty());
    EXPECT_EQ(painter->CurrentImage(), rendered);
    EXPECT_EQ(painter->CurrentPattern(), "Width=2\r\nHeight=2\r\nRow1=#A8A8DD,#563412\r\nRow2=#DADAFF,#A8A8DD")
        << "the grid as it stands";
}

TEST_F(ZbgradientTest, AFailingStepKeepsThePreviousPicture) {
    renderOnce();
    const Picture before = target->picture;
    const std::string rendered = painter->CurrentImage();
    const int sets = target->pictureSets;

    // Rendering takes two requests; each is made to fail in turn, and none may follow the failed
    // one.
    for (size_t failing : {1, 2}) {
        // Clears the recorded calls, so that the count below is that of this Apply alone.
        server->reset();
        server->failingCall = failing;
        painter->setFromDirection(FromLeft);
        painter->Apply();
        EXPECT_EQ(server->calls.size(), failing);
        EXPECT_EQ(target->pictureSets, sets);
        EXPECT_EQ(painter->CurrentImage(), rendered);
        // The new left-to-right grid is already in place although its rendering failed: only the
        // picture and its bytes are held back.
        EXPECT_EQ(painter->CurrentPattern(), "Width=2\r\nHeight=1\r\nRow1=#7777BB,#DADAFF");
    }

    // An answer that is no picture at all.
    server->failingCall = 0;
    // Here no request fails, but the bytes do not decode, so the answer has to be checked before
    // it replaces anything.
    server->respond = [](const auto&) { return std::string("not a picture"); };
    painter->Apply();
    EXPECT_EQ(target->pictureSets, sets);
    EXPECT_EQ(painter->CurrentImage(), rendered);
}

TEST_F(ZbgradientTest, AServerThatCannotBeCreatedRendersNothing) {
    refuseServer = true;
    painter->setFillMethod(1);
    painter->Apply();
    EXPECT_EQ(target->pictureSets, 0);
    EXPECT_EQ(painter->CurrentPattern(), "Width=2\r\nHeight=2\r\nRow1=#A8A8DD,#7777BB\r\nRow2=#DADAFF,#A8A8DD");
    // Apply swallows the creation error, while setting a pattern picture passes it on to the
    // caller.
    EXPECT_THROW(painter->setPatternPicture(Picture(QImage(4, 4, QImage::Format_RGB32))), RunTimeError);

    refuseServer = false;
    // A failed creation is not remembered: the next Apply asks the factory again.
    painter->Apply();
    EXPECT_EQ(target->pictureSets, 1);
}

TEST_F(ZbgradientTest, FindsItsTarget) {
    // Placed on a form that is a target, inside a plain frame: the form.
    TestTarget form;
    QFrame frame(&form);
    // The search goes outwards through the parents, past the frame, which is no target, to the
    // form.
    std::unique_ptr<Zbgradient> inFrame = makePainter(&frame);
    inFrame->setFillMethod(1);
    inFrame->Apply();
    EXPECT_EQ(form.pictureSets, 1);

    // Placed inside a target box on that form: the box.
    TestTarget box(&form);
    std::unique_ptr<Zbgradient> inBox = makePainter(&box);
    inBox->setFillMethod(1);
    inBox->Apply();
    EXPECT_EQ(box.pictureSets, 1);
    // Still 1: the search stops at the nearest target, so the box's rendering does not reach the
    // form.
    EXPECT_EQ(form.pictureSets, 1);

    // DisplayControl wins; one that is no target renders nothing.
    inBox->setDisplayControl(target.get());
    inBox->Apply();
    EXPECT_EQ(target->pictureSets, 1);
    QWidget notATarget;
    inBox->setDisplayControl(&notATarget);
    inBox->Apply();
    // Neither count moves: an unsuitable DisplayControl does not send the painter back to the box
    // around it.
    EXPECT_EQ(box.pictureSets, 1);
    EXPECT_EQ(target->pictureSets, 1);

    // A painter with no target around it builds its grid all the same.
    Zbgradient alone(nullptr, [this] { return server; });
    alone.setFillMethod(1);
    alone.setFromDirection(FromTop);
    alone.Apply();
    EXPECT_EQ(alone.CurrentPattern(), "Width=1\r\nHeight=2\r\nRow1=#7777BB\r\nRow2=#DADAFF");
}

TEST_F(ZbgradientTest, AnUnknownDirectionRendersTheGridAsItStands) {
    painter->setFillMethod(2);
    painter->setFillPattern(CheckerPattern);
    // Leaves a 4 x 4 checker grid behind, which the unknown direction 8 then has nothing to
    // replace with.
    painter->Apply();
    painter->setFillMethod(1);
    painter->setFromDirection(8);
    // Makes the next request number 1 again, so imageOf(1) is the grid of the second Apply.
    server->reset();
    painter->Apply();
    EXPECT_EQ(decodedImage(server->imageOf(1)).size(), QSize(4, 4));
    EXPECT_EQ(painter->CurrentPattern(),
              "Width=4\r\nHeight=4\r\n"
              "Row1=#DADAFF,#7777BB,#DADAFF,#7777BB\r\nRow2=#7777BB,#DADAFF,#7777BB,#DADAFF\r\n"
              "Row3=#DADAFF,#7777BB,#DADAFF,#7777BB\r\nRow4=#7777BB,#DADAFF,#7777BB,#DADAFF");
}

TEST_F(ZbgradientTest, CellsSetByTheHostAreRenderedUntilAFillBuildsAGrid) {
    // Widens the grid to 3 x 1; the two cells that are not set stay black.
    painter->setPatternWidth(3);
    painter->setColor(2, 0, 0x0000FF);
    painter->setFillMethod(2);
    // Pattern 9 builds no grid, so the cells set above are what gets rendered.
    painter->setFillPattern(9);
    painter->Apply();
    EXPECT_EQ(decodedImage(server->imageOf(1)).pixel(2, 0), qRgb(255, 0, 0));
    // Colours with a known name are written by name, others as hex digits.
    EXPECT_EQ(painter->CurrentPattern(), "Width=3\r\nHeight=1\r\nRow1=black,black,red");
}

TEST_F(ZbgradientTest, APictureBecomesTheUserPattern) {
    // The server's last answer: a 4 x 2 picture standing upside down.
    QImage upsideDown(4, 2, QImage::Format_RGB32);
    upsideDown.fill(QColor(0, 0, 255));
    upsideDown.setPixel(0, 1, qRgb(255, 0, 0));
    // Only the imh15 answers are pictures. The first answer is plain text, which shows that the
    // answers in between are passed on without being decoded.
    server->respond = [&](const RecordingImageServer::Call& call) {
        return call.method == "imh15" ? imageBytes("BMP", upsideDown) : std::string("stretched");
    };
    // The size is set first because the picture is fitted to the grid: height 2 and width 4 are
    // the first and last arguments of imh08 below.
    painter->setPatternWidth(4);
    painter->setPatternHeight(2);
    QImage source(100, 50, QImage::Format_RGB32);
    source.fill(Qt::white);
    painter->setPatternPicture(Picture(source));

    EXPECT_EQ(server->described(),
              (std::vector<std::string>{"imh08(2, len, @in, 1, 4)", "imh15(len, @1, rotate, 180, 0)",
                                        "imh15(len, @2, flop, 0, 0)"}));
    EXPECT_EQ(decodedImage(server->imageOf(1)).size(), QSize(100, 50));
    // The red pixel was set at (0, 1), the lower row of the answer, and comes out as cell (0, 0).
    EXPECT_EQ(painter->Color(0, 0), 0x0000FF) << "the bottom row of the answer is row 0";
    EXPECT_EQ(painter->Color(1, 0), 0xFF0000);
    EXPECT_EQ(painter->FillMethod(), 2);
    EXPECT_EQ(painter->FillPattern(), UserPatternFill);
    EXPECT_EQ(painter->UserPattern(), "Width=4\r\nHeight=2\r\nRow1=red,blue,blue,blue\r\nRow2=blue,blue,blue,blue");
    // Taking over a picture only changes the settings; the target waits for Apply.
    EXPECT_EQ(target->pictureSets, 0);

    server->respond = testsupport::numberedPicture;
    painter->Apply();
    // The calls were not cleared: the conversion made three, so the grid sent by Apply is number
    // 4.
    EXPECT_EQ(decodedImage(server->imageOf(4)).pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(ZbgradientTest, NoPictureOrAFailingServerLeavesThePatternAlone) {
    painter->setPatternPicture(Picture());
    // An empty picture returns before a server is even created.
    EXPECT_EQ(serversMade, 0);

    painter->setColor(0, 0, 0x00FF00);
    painter->setUserPattern("mine");
    // The first and the last of the three conversion requests.
    for (size_t failing : {1, 3}) {
        server->reset();
        server->failingCall = failing;
        try {
            painter->setPatternPicture(Picture(QImage(8, 8, QImage::Format_RGB32)));
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number(), 481);
        }
        EXPECT_EQ(server->calls.size(), failing);
    }
    // A picture of the wrong size is no pattern either.
    server->failingCall = 0;
    EXPECT_THROW(painter->setPatternPicture(Picture(QImage(8, 8, QImage::Format_RGB32))), RunTimeError);
    // Cells, user pattern and fill method are all as before, so they may be changed only once the
    // whole conversion has succeeded.
    EXPECT_EQ(painter->Color(0, 0), 0x00FF00);
    EXPECT_EQ(painter->UserPattern(), "mine");
    EXPECT_EQ(painter->FillMethod(), 0);
}

TEST_F(ZbgradientTest, RefreshWaitsForTheSettingsThenRendersOnAResize) {
    renderOnce();
    const int sets = target->pictureSets;
    target->inner = QSize(200, 100);
    painter->Refresh();
    EXPECT_EQ(target->pictureSets, sets) << "settings not read yet";

    reload();
    painter->Refresh();
    EXPECT_EQ(target->pictureSets, sets) << "the first only remembers the size";

    server->reset();
    target->inner = QSize(250, 120);
    painter->Refresh();
    EXPECT_EQ(target->pictureSets, sets + 2) << "a stand-in, then the new rendering";
    ASSERT_EQ(server->calls.size(), 2u);
    EXPECT_EQ(server->described()[1], "imh16(120, len, @1, 1, 250, 0, 0, 0, 0, 0, 8, 0)");

    painter->Refresh();
    EXPECT_EQ(server->calls.size(), 2u) << "same size, nothing to do";
}

TEST_F(ZbgradientTest, TheStandInIsTheLastRenderingStretched) {
    renderOnce();
    reload();
    // The first call after loading only remembers the size, so the resize below is the first to be
    // acted on.
    painter->Refresh();
    server->reset();
    server->failingCall = 1;
    target->inner = QSize(60, 40);
    painter->Refresh();
    EXPECT_EQ(target->picture.image().size(), QSize(60, 40));
}

TEST_F(ZbgradientTest, AHostWithoutSavedSettingsHasLoadedAtTheEventLoop) {
    renderOnce();
    painter->Refresh();
    // Without a ReadProperties call, one pass of the event loop makes the painter count as loaded;
    // the next Refresh then remembers the size.
    QApplication::processEvents();
    painter->Refresh();
    const int sets = target->pictureSets;
    target->inner = QSize(20, 20);
    painter->Refresh();
    EXPECT_EQ(target->pictureSets, sets + 2);
}

TEST_F(ZbgradientTest, KeepsItselfTwentyEightPixelsSquare) {
    // Qt holds back the resize event of a hidden widget until it is shown, so the target and the
    // painter on it are made visible first.
    target->show();
    painter->resize(100, 7);
    EXPECT_EQ(painter->size(), QSize(28, 28));
    painter->setGeometry(3, 4, 50, 50);
    EXPECT_EQ(painter->size(), QSize(28, 28));
}

TEST_F(ZbgradientTest, SettingsAreSavedAndReadBack) {
    painter->setPatternWidth(3);
    painter->setPatternHeight(4);
    painter->setStartColor(0x010203);
    painter->setEndColor(0x040506);
    painter->setFromDirection(6);
    painter->setFillPattern(2);
    painter->setFlip(true);
    painter->setNegate(true);
    painter->setSolarize(5);
    painter->setRotate(-45);
    painter->setShade(30);
    painter->setOilPaint(2);
    painter->setCharcoal(true);
    painter->setSwirl(90);
    painter->setEdgeStyle(2);
    painter->setEdgeSize(12);
    painter->setEmboss(3);
    painter->setUserPattern("Width=1\r\nHeight=1\r\nRow1=red");
    painter->setFillMethod(1);
    // Builds the diagonal's 2 x 2 grid over the 3 x 4 size set above, which is why the copy reads
    // a width of 2.
    painter->Apply();

    PropertyBag bag;
    painter->WriteProperties(bag);
    // Names and order are both compared. Emboss is not among them, so the copy below has 0 where
    // the painter had 3.
    const std::vector<QString> keys{"PatternWidth",   "PatternHeight", "StartColor", "EndColor", "FromDirection",
                                    "FillMethod",     "FillPattern",   "Flip",       "Flop",     "Negate",
                                    "Implode",        "Solarize",      "Rotate",     "Shade",    "OilPaint",
                                    "Charcoal",       "Swirl",         "EdgeStyle",  "EdgeSize", "UserPattern",
                                    "CurrentPattern", "RefreshImage"};
    EXPECT_EQ(bag.names(), keys);

    TestTarget otherTarget;
    std::unique_ptr<Zbgradient> copy = makePainter(&otherTarget);
    copy->ReadProperties(bag);
    EXPECT_EQ(copy->PatternWidth(), 2) << "the gradient's build set the size";
    EXPECT_EQ(copy->StartColor(), 0x010203);
    EXPECT_EQ(copy->EndColor(), 0x040506);
    EXPECT_EQ(copy->FromDirection(), 6);
    EXPECT_EQ(copy->FillMethod(), 1);
    EXPECT_EQ(copy->FillPattern(), 2);
    EXPECT_TRUE(copy->Flip());
    EXPECT_FALSE(copy->Flop());
    EXPECT_TRUE(copy->Negate());
    EXPECT_EQ(copy->Solarize(), 5);
    EXPECT_EQ(copy->Rotate(), -45);
    EXPECT_EQ(copy->Shade(), 30);
    EXPECT_EQ(copy->OilPaint(), 2);
    EXPECT_TRUE(copy->Charcoal());
    EXPECT_EQ(copy->Swirl(), 90);
    EXPECT_EQ(copy->EdgeStyle(), 2);
    EXPECT_EQ(copy->EdgeSize(), 12);
    EXPECT_EQ(copy->Emboss(), 0) << "never saved";
    EXPECT_EQ(copy->UserPattern(), painter->UserPattern());
    EXPECT_EQ(copy->CurrentPattern(), painter->CurrentPattern());
    EXPECT_EQ(copy->CurrentImage(), "") << "the last rendering is kept only as the stand-in";

    // Saving the copy without an Apply must not lose the loaded rendering, although CurrentImage
    // is empty.
    PropertyBag again;
    copy->WriteProperties(again);
    EXPECT_EQ(again.ReadProperty("RefreshImage"), bag.ReadProperty("RefreshImage"));
}

TEST_F(ZbgradientTest, MissingOrRefusedKeysReadAsNothing) {
    painter->setFillMethod(1);
    painter->setEdgeSize(3);
    painter->setRotate(5);
    painter->ReadProperties(PropertyBag{{"EdgeSize", 300}, {"Rotate", "abc"}, {"PatternHeight", 257}});
    // The missing width leaves 2 in place, whereas the missing fill method falls from 1 to 0.
    EXPECT_EQ(painter->PatternWidth(), 2);
    EXPECT_EQ(painter->PatternHeight(), 1);
    EXPECT_EQ(painter->FillMethod(), 0);
    EXPECT_EQ(painter->StartColor(), 0);
    EXPECT_EQ(painter->FromDirection(), 0);
    EXPECT_EQ(painter->EdgeSize(), 3) << "a refused value is skipped";
    EXPECT_EQ(painter->Rotate(), 5);
}

TEST_F(ZbgradientTest, ColourConversionsAndTheMean) {
    // Reading accepts either case and does without the #; writing gives capitals with the #.
    EXPECT_EQ(painter->HEXtoRGB("#7777bb"), Start);
    EXPECT_EQ(painter->HEXtoRGB("dadaff"), End);
    EXPECT_EQ(painter->RGBtoHEX(Start), "#7777BB");
    EXPECT_EQ(painter->NameToHEX("Red"), "#FF0000");
    // An unknown name gives 0, which is also black, so the result alone cannot tell them apart.
    EXPECT_EQ(painter->NameToRGB("nothing"), 0);
    EXPECT_EQ(painter->RGBtoName(0xFFFFFF), "white");
    EXPECT_EQ(painter->HEXtoName("#000000"), "black");
    EXPECT_EQ(painter->RGBred(Start), 0x77);
    EXPECT_EQ(painter->RGBgreen(Start), 0x77);
    EXPECT_EQ(painter->RGBblue(Start), 0xBB);
    // Each channel is averaged on its own and rounded down: (0x77 + 0xDA) / 2 is 168.5, giving
    // 0xA8, and (0xBB + 0xFF) / 2 is 0xDD.
    EXPECT_EQ(painter->AverageColors(Start, End), 0xDDA8A8);
}

} // namespace
