/*
 * Checks the print layout's arithmetic by itself, then the print dialog against a fake printer and
 * a recording image server. The dialog tests share one fixture: a test sets the printer's facts,
 * the answers it gives or the calls the server refuses, makes a dialog from them, and drives it
 * through its buttons, tabs and sliders. PrintNow takes the picture through the image server to
 * the printer, and the test reads back the sheet's pixels, the resizes asked for, the status texts
 * and the messages. Unless a test sets other paper, the printable area is 11500 x 16440 twips,
 * which at 15 twips a pixel is 767 x 1096 pixels.
 */
#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "app/PrintLayout.h"
#include "app/frmPrint.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/NamedControl.h"
#include "testsupport/StoppableImageServer.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/Zbslider.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <sstream>

using testsupport::named;
using testsupport::namedArray;

using platform::gui::geometryTwips;

namespace {

// Must differ from every colour the test pictures use, Qt::blue (0, 0, 255) included: the
// landscape test tells the mark from the blue half of its picture by this difference alone.
const QColor MarkColour(0, 0, 220);

// A4 in twips, exactly.
constexpr double A4Width = 210 * PrintLayout::TwipsPerMillimeter;
constexpr double A4Height = 297 * PrintLayout::TwipsPerMillimeter;

TEST(PrintLayout, SizesShowInTheDisplayUnitWithTheLocalesDecimalSeparator) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The unit sets the number of decimals: none for millimetres, one for centimetres, two for
    // inches. A4's 210 mm is 210 / 25.4 = 8.27 inches.
    const struct {
        int16_t unit;
        QLocale locale;
        double width, height;
        const char* expected;
    } cases[] = {
        {PrintLayout::Millimeters, english, A4Width, A4Height, "210x297"},
        {PrintLayout::Centimeters, english, A4Width, A4Height, "21.0x29.7"},
        {PrintLayout::Inches, english, A4Width, A4Height, "8.27x11.69"},
        {PrintLayout::Centimeters, german, A4Width, A4Height, "21,0x29,7"},
        {PrintLayout::Inches, german, A4Width, A4Height, "8,27x11,69"},
        // No thousands separators: A0 paper.
        {PrintLayout::Millimeters, english, 841 * PrintLayout::TwipsPerMillimeter,
         1189 * PrintLayout::TwipsPerMillimeter, "841x1189"},
        {PrintLayout::Inches, german, 1440 * 1200.0, 1440, "1200,00x1,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintLayout::FormatSize(c.width, c.height, c.unit, c.locale), c.expected) << c.expected;
}

// The longer side becomes 4500 and the other keeps the proportion: 1000 x 2000 gives 4500 * 1000 /
// 2000 = 2250 for the width. With equal sides the height is 4500 too.
TEST(PrintLayout, ThePreviewBoxHasTheAreasShapeAndFourThousandFiveHundredOnItsLongerSide) {
    EXPECT_EQ(PrintLayout::PreviewBox(1000, 2000).height, 4500);
    EXPECT_EQ(PrintLayout::PreviewBox(1000, 2000).width, 2250);
    EXPECT_EQ(PrintLayout::PreviewBox(2000, 1000).width, 4500);
    EXPECT_EQ(PrintLayout::PreviewBox(2000, 1000).height, 2250);
    EXPECT_EQ(PrintLayout::PreviewBox(700, 700).height, 4500);
}

// The print dialog on a fake printer (A4, 10 pt margins, 15 twips a device
// pixel, so a sheet's pixel is a screen pixel) and the image server as built,
// its calls recorded.
class PrintDialogTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    // The scale is global state, so it is fixed before a dialog is made and TearDown sets it back
    // to 0. The three marks differ in size; the tests that look for picture colour beside a mark
    // keep clear of even the largest, 250 x 120.
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        window.marks = {{"SmallMark", solidPicture(75, 36, MarkColour)},
                        {"Mark", solidPicture(150, 72, MarkColour)},
                        {"LargeMark", solidPicture(250, 120, MarkColour)}};
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // Makes the dialog without loading it, for tests that call Ask, which loads it itself, or that
    // need another corner for the mark. The one window stands in for several services, and the
    // image server passes its calls through the fixture's server, so a refusal set after the
    // dialog was made still takes effect.
    std::unique_ptr<frmPrint> made(const platform::gui::Picture& picture, bool asArtWork,
                                   MarkCorner mark = MarkCorner::BottomRight) {
        return std::make_unique<frmPrint>(
            frmPrint::Services{window, window, window, window.printer, core::ImageServer(server), jobs},
            PrintRequest{.PrintPicture = picture, .AsArtWork = asArtWork, .MarkPlace = mark});
    }
    // Uses EXPECT_TRUE because googletest's ASSERT macros cannot be used in a function that
    // returns a value; a failed load is therefore reported, but the test goes on.
    std::unique_ptr<frmPrint> loaded(const platform::gui::Picture& picture, bool asArtWork) {
        auto form = made(picture, asArtWork);
        EXPECT_TRUE(form->Load());
        return form;
    }
    // Call it before making the dialog that is to see it. It swaps the sizes rather than setting
    // them, so a second call would turn the paper upright again while Orientation stayed 2.
    void landscape() {
        auto& facts = window.printer.facts;
        std::swap(facts.PaperWidth, facts.PaperHeight);
        std::swap(facts.PrintableWidth, facts.PrintableHeight);
        facts.Orientation = 2;
    }
    static QImage previewOf(const frmPrint& form) { return named<QLabel>(form, "picPreview")->pixmap().toImage(); }

    // Declared before jobs, which takes its address; members are initialised in the order of their
    // declaration.
    TabbedWindow window;
    modMain::WindowJobs jobs{&window, &window};
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
};

TEST_F(PrintDialogTest, LoadingShowsAPortraitSheetFourThousandFiveHundredHighInCentimetres) {
    auto form = loaded(solidPicture(64, 48, Qt::white), true);
    EXPECT_EQ(form->windowTitle(), "Print Wondra!");
    EXPECT_EQ(geometryTwips(*named<QLabel>(*form, "picPreview")).height, 4500);
    // The sheet is 16440 / 11500 = 1.43 times as high as wide, so 4500 high gives about 3148 wide.
    // The tolerance of 15 twips is one pixel, since a widget's size is a whole number of pixels.
    EXPECT_NEAR(geometryTwips(*named<QLabel>(*form, "picPreview")).width, 4500 / (16440.0 / 11500), 15);
    EXPECT_EQ(named<QGroupBox>(*form, "frPreview")->title(), "Preview: Fake printer (21.0x29.7)");
    // The first 31 characters end just before the picture's own size, which this test leaves open.
    // 11500 twips are 11500 / 1440 * 2.54 = 20.3 cm.
    EXPECT_EQ(named<QLabel>(*form, "lblSize")->text().left(31), "Print area: 20.3x29.0, picture ");
    EXPECT_EQ(form->Sheet().PrintScale, 0.75);
    EXPECT_TRUE(namedArray<QRadioButton>(*form, "optSize")[1]->isChecked());
    EXPECT_EQ(form->Sheet().DisplayScaleMode, 7);
    EXPECT_EQ(form->Sheet().MarginX, 200);
    EXPECT_EQ(form->Sheet().PrintAreaWidth, 11500);
    // Narrowed to the tab strip and ten pixels more.
    EXPECT_EQ(geometryTwips(*form).width, 4920 + 3225 + 150);
    // The printable area, dotted, in the preview's scale.
    EXPECT_NEAR(geometryTwips(*named<QWidget>(*form, "shpBoundary")).left, 200 * form->Sheet().PreviewScaleX, 15);

    namedArray<QRadioButton>(*form, "optScaleMode")[1]->click();
    EXPECT_EQ(named<QGroupBox>(*form, "frPreview")->title(), "Preview: Fake printer (210x297)");

    // The first dialog has been loaded already, so a second one is made to take up the swapped
    // paper. Its longer side is now the width, which gets the 4500.
    landscape();
    auto wide = loaded(solidPicture(64, 48, Qt::white), true);
    EXPECT_EQ(geometryTwips(*named<QLabel>(*wide, "picPreview")).width, 4500);
    EXPECT_EQ(wide->Sheet().PrintOrientation, 2);
}

TEST_F(PrintDialogTest, BasicFitsAShareOfTheAreaAndAdvancedTakesTheSlidersExactly) {
    const QColor blue(30, 60, 200);
    auto art = loaded(solidPicture(640, 480, blue), true);
    // Basic 75 %: fitted into the preview's share of the area (152 x 220).
    EXPECT_EQ(nonWhitePart(previewOf(*art)).size(), QSize(152, 114));
    namedArray<QRadioButton>(*art, "optSize")[0]->click();
    // The first size option is the whole area: 203 pixels wide, and 203 * 3 / 4 = 152 high for a
    // 4:3 picture. At 75 % the same picture was 152 wide and 114 high.
    EXPECT_EQ(nonWhitePart(previewOf(*art)).size(), QSize(203, 152));
    art->PrintNow();
    // takeResizes hands over the calls recorded since it was last asked, so each print is checked
    // alone. The box asked for is the whole printable area, not the picture's fitted size; the
    // mode does the fitting.
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"767x1096 mode 11"}); // fitted smoothly
    named<ZbTabStrip>(*art, "ZbTabStrip1")->setSelectedTab(1);
    EXPECT_TRUE(named<QWidget>(*art, "picAdvanced")->isVisibleTo(art.get()));
    EXPECT_FALSE(named<QWidget>(*art, "picBasic")->isVisibleTo(art.get()));
    named<Zbslider>(*art, "sldWidth")->setValue(200);
    named<Zbslider>(*art, "sldHeight")->setValue(100);
    // Exactly the sliders' size, in the preview's scale.
    EXPECT_EQ(nonWhitePart(previewOf(*art)).size(), QSize(53, 27));
    art->PrintNow();
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"200x100 mode 1"});

    // A design, unlike art work, has a single size slider, so that its width and height cannot be
    // set apart. Its 30 x 20 cells keep 3:2: 152 wide gives 101 high.
    auto design = loaded(solidPicture(30, 20, blue), false);
    EXPECT_EQ(named<Zbslider>(*design, "sldWidth")->Caption(), "Size");
    EXPECT_TRUE(named<Zbslider>(*design, "sldHeight")->isHidden());
    EXPECT_EQ(nonWhitePart(previewOf(*design)).size(), QSize(152, 101));
    design->PrintNow();
    // Back at the basic 75 %, since this is a new dialog: 0.75 of 767 x 1096 is 575 x 822.
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"575x822 mode 10"}); // fitted plainly
    named<ZbTabStrip>(*design, "ZbTabStrip1")->setSelectedTab(1);
    named<Zbslider>(*design, "sldWidth")->setValue(300);
    // Fitted into the square of Size, keeping the cells square.
    EXPECT_EQ(nonWhitePart(previewOf(*design)).size(), QSize(79, 52));
    design->PrintNow();
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"300x300 mode 10"});
    // Two prints of the art work and two of the design; the last is the design at size 300.
    ASSERT_EQ(window.printer.sheets.size(), 4u);
    const QImage& sheet = window.printer.sheets.back();
    // The top 200 rows are left out because the credit line is printed there and would be counted
    // with the picture. The design, 200 high and centred on 1096, starts at row 448, well below
    // the cut.
    EXPECT_EQ(nonWhitePart(sheet.copy(0, 200, sheet.width(), sheet.height() - 200)).size(), QSize(300, 200));
}

TEST_F(PrintDialogTest, TheSlidersFollowThePreviewOnlyOnTheBasicTab) {
    auto form = loaded(solidPicture(640, 480, Qt::white), true);
    // The limits: the printable area in pixels.
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Max(), 767);
    EXPECT_EQ(named<Zbslider>(*form, "sldHeight")->Max(), 1096);
    // At 75 % the picture prints 575 x 431 pixels, which the sliders hold.
    EXPECT_NEAR(named<Zbslider>(*form, "sldWidth")->Value(), 575, 4);
    EXPECT_NEAR(named<Zbslider>(*form, "sldHeight")->Value(), 431, 4);

    named<ZbTabStrip>(*form, "ZbTabStrip1")->setSelectedTab(1);
    named<Zbslider>(*form, "sldWidth")->setValue(100);
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Value(), 100); // left alone
    // Going back to the basic tab discards the 100 set by hand: the sliders are again worked out
    // from the chosen share.
    named<ZbTabStrip>(*form, "ZbTabStrip1")->setSelectedTab(0);
    EXPECT_NEAR(named<Zbslider>(*form, "sldWidth")->Value(), 575, 4); // set again from the preview
}

TEST_F(PrintDialogTest, TheMarkGoesOnThePrintNotOnThePreview) {
    auto form = loaded(solidPicture(640, 480, Qt::white), true);
    const QImage preview = previewOf(*form);
    // The preview's picture: white, unmarked, centred on the white box; the
    // whole preview then holds no mark colour.
    for (int y = 0; y < preview.height(); y += 3)
        for (int x = 0; x < preview.width(); x += 3)
            ASSERT_NE(preview.pixelColor(x, y), MarkColour) << x << "," << y;

    form->PrintNow();
    ASSERT_EQ(window.printer.sheets.size(), 1u);
    const QImage& sheet = window.printer.sheets.front();
    // 575 x 431 pixels centred on the 767 x 1096 area: its bottom-right corner
    // is marked.
    const QPoint corner((767 * 15 - 575 * 15) / 2 / 15 + 570, (1096 * 15 - 431 * 15) / 2 / 15 + 426);
    EXPECT_EQ(sheet.pixelColor(corner), MarkColour);
    EXPECT_EQ(sheet.pixelColor(corner - QPoint(300, 200)), QColor(Qt::white));
    // The whole run of texts since the window was made: loading the dialog adds none, and the last
    // puts back the empty line that stood there before.
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Preparing to print...", "Printing...", ""}));
    EXPECT_TRUE(window.enabled);
}

TEST_F(PrintDialogTest, APresentationsMarkGoesIntoTheTopRightCornerClearOfItsCaption) {
    auto form = made(solidPicture(640, 480, Qt::white), true, MarkCorner::TopRight);
    ASSERT_TRUE(form->Load());
    form->PrintNow();
    ASSERT_EQ(window.printer.sheets.size(), 1u);
    const QImage& sheet = window.printer.sheets.front();
    // 575 x 431 pixels centred on the 767 x 1096 area.
    const QRect picture((767 - 575) / 2, (1096 - 431) / 2, 575, 431);
    // QRect's corners are the last pixels inside, here (670, 332) at the top right, so two pixels
    // in from each edge is still picture. The white bottom corner shows that the mark was moved,
    // not printed twice.
    EXPECT_EQ(sheet.pixelColor(picture.topRight() + QPoint(-2, 2)), MarkColour);
    EXPECT_EQ(sheet.pixelColor(picture.bottomRight() - QPoint(2, 2)), QColor(Qt::white));
}

TEST_F(PrintDialogTest, OnlyAPrinterWithoutColourGetsGreyInThePreviewAndOnThePrint) {
    for (const bool colour : {true, false}) {
        // Set before the dialog is made, as the dialog works from the printer's facts it was
        // given. The sheets of the round before are cleared so that the count below is this
        // round's.
        window.printer.facts.Color = colour;
        window.printer.sheets.clear();
        // Large enough that its middle is clear of the mark.
        auto form = loaded(solidPicture(640, 480, QColor(255, 0, 0)), true);
        const QImage preview = previewOf(*form);
        const QColor shown = preview.pixelColor(preview.width() / 2, preview.height() / 2);
        form->PrintNow();
        ASSERT_EQ(window.printer.sheets.size(), 1u);
        const QImage& sheet = window.printer.sheets.front();
        const QColor printed = sheet.pixelColor(sheet.width() / 2, sheet.height() / 2);
        for (const QColor& seen : {shown, printed}) {
            if (colour) {
                EXPECT_EQ(seen, QColor(255, 0, 0));
            } else {
                EXPECT_EQ(seen.red(), seen.green());
                EXPECT_EQ(seen.green(), seen.blue());
                EXPECT_GT(seen.red(), 0); // red's grey level, neither black nor white
                EXPECT_LT(seen.red(), 128);
            }
        }
    }
}

TEST_F(PrintDialogTest, ALandscapeSheetGetsThePictureTurnedClockwiseAndCentred) {
    landscape();
    // Red on the left, blue on the right: turned clockwise, red is on top
    // (and the mark, bottom right before, bottom left).
    QImage halves(400, 200, QImage::Format_RGB32);
    // Filled red and then half overpainted: columns 0 to 199 stay red, 200 to 399 become blue. Two
    // different halves are needed, as a picture of one colour would not show which way it was
    // turned.
    halves.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x)
            halves.setPixelColor(x, y, Qt::blue);
    auto form = loaded(platform::gui::Picture(halves), true);
    // The advanced tab gives an exact size, 400 x 200 as the user sees the landscape sheet, so the
    // turned picture is exactly 200 x 400 and its edges can be checked to within three pixels.
    named<ZbTabStrip>(*form, "ZbTabStrip1")->setSelectedTab(1);
    named<Zbslider>(*form, "sldWidth")->setValue(400);
    named<Zbslider>(*form, "sldHeight")->setValue(200);
    form->PrintNow();
    ASSERT_EQ(window.printer.sheets.size(), 1u);
    const QImage& sheet = window.printer.sheets.front();
    EXPECT_EQ(sheet.size(), QSize(767, 1096)); // upright
    // 200 x 400 turned pixels centred on the upright area.
    const int left = (11500 - 15 * 200) / 2 / 15;
    const int top = (16440 - 15 * 400) / 2 / 15;
    EXPECT_EQ(sheet.pixelColor(left + 150, top + 50), QColor(Qt::red));
    EXPECT_EQ(sheet.pixelColor(left + 150, top + 350), QColor(Qt::blue));
    // The mark is put on before the turn, so it travels with the picture's corner. Columns 150
    // from the left edge, used above, are clear of it: turned, even the largest mark is only 120
    // wide.
    EXPECT_NE(sheet.pixelColor(left + 30, top + 350), QColor(Qt::blue));
    EXPECT_EQ(sheet.pixelColor(left - 3, top + 50), QColor(Qt::white));
    EXPECT_EQ(sheet.pixelColor(left + 203, top + 50), QColor(Qt::white));
    EXPECT_EQ(sheet.pixelColor(left + 150, top - 3), QColor(Qt::white));
}

TEST_F(PrintDialogTest, TheCreditLineIsPrintedOverThePictureOnAnOpaqueBackground) {
    // The picture has the size of the printable area and is printed at the full share, so it
    // blackens the whole sheet and white can come only from the credit line's background.
    auto form = loaded(solidPicture(767, 1096, Qt::black), true);
    namedArray<QRadioButton>(*form, "optSize")[0]->click();
    form->PrintNow();
    ASSERT_EQ(window.printer.sheets.size(), 1u);
    const QImage& sheet = window.printer.sheets.front();
    // From 20 mm on, just below the top: the text's white background.
    const int left = static_cast<int>(20 * PrintLayout::TwipsPerMillimeter / 15);
    int white = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = left; x < left + 200; ++x)
            white += sheet.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 200);
    EXPECT_EQ(sheet.pixelColor(left - 5, 40), QColor(Qt::black)); // left of the line: the picture
    EXPECT_EQ(sheet.pixelColor(400, 600), QColor(Qt::black));
}

TEST_F(PrintDialogTest, AFailedJobIsReportedOnceAndPrintsNothing) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        int jobs; // whether the printer was asked at all
    } cases[] = {
        {"the printer fails", [&] { window.printer.failure = "out of paper"; }, 1},
        {"the turn fails",
         [&] {
             landscape();
             server->refuse = [](const std::string& call) { return call.find("rotate") != std::string::npos; };
         },
         0},
    };
    // The cases build on each other: the printer's failure and the landscape paper stay set for
    // what follows. The second case still expects no job, because the turn comes before the
    // printer is asked.
    for (const auto& c : cases) {
        c.arrange();
        // Loading must succeed even with the turn refused: only the print turns the picture, not
        // the preview. The job count is reset afterwards so that it covers PrintNow alone.
        auto form = loaded(solidPicture(64, 48, Qt::white), true);
        window.printer.jobs = 0;
        ModalDialogDriver driver(ModalDialogDriver::pressOK);
        form->PrintNow();
        EXPECT_EQ(messageCodes(driver), std::vector<int>{600}) << c.name;
        EXPECT_EQ(window.printer.jobs, c.jobs) << c.name;
        EXPECT_TRUE(window.printer.sheets.empty()) << c.name;
        EXPECT_TRUE(window.enabled) << c.name;
        EXPECT_TRUE(form->isEnabled()) << c.name;
        EXPECT_EQ(window.statusText, "") << c.name;
    }
}

// Asked, the dialog answers how it ended: printed, cancelled, or failed with
// the reason message 600 gave.
TEST_F(PrintDialogTest, AskAnswersWhetherThePrintWasPrintedCancelledOrFailed) {
    const struct {
        const char* name;
        const char* button;
        const char* failure; // the printer's
        platform::Ending ending;
        const char* reason;
    } cases[] = {
        {"printed", "cmdPrint", "", platform::Ending::Done, ""},
        {"cancelled", "cmdCancel", "", platform::Ending::Cancelled, ""},
        {"the printer fails", "cmdPrint", "out of paper", platform::Ending::Failed, "out of paper"},
    };
    for (const auto& c : cases) {
        window.printer.failure = c.failure;
        auto form = made(solidPicture(64, 48, Qt::white), true);
        // Both helpers must be in place before Ask, which returns only when the dialog has ended:
        // one presses OK on message 600, the other clicks the case's button in the dialog itself.
        ModalDialogDriver messages(ModalDialogDriver::pressOK);
        ModalAnswer<frmPrint> answer([&](frmPrint& shown) { named<QPushButton>(shown, c.button)->click(); });
        const platform::Outcome<> printed = form->Ask();
        // A single click ends the dialog in each case, a failed print included; it does not stay
        // open for another try.
        EXPECT_EQ(answer.answered, 1) << c.name;
        EXPECT_EQ(printed.State(), c.ending) << c.name;
        EXPECT_EQ(printed.Reason(), c.reason) << c.name;
        EXPECT_EQ(messages.seen.size(), printed.IsFailed() ? 1u : 0u) << c.name;
    }
}

TEST_F(PrintDialogTest, CancellingTheFileOfAPrintPrintsNothingAndKeepsTheDialogOpen) {
    window.printer.outputChosen = false;
    auto form = loaded(solidPicture(64, 48, Qt::white), true);
    // Shown here because the test clicks the button without Ask; otherwise isVisible below could
    // not tell an open dialog from a closed one.
    form->show();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    named<QPushButton>(*form, "cmdPrint")->click();
    EXPECT_EQ(window.printer.outputsChosen, 1);
    EXPECT_EQ(window.printer.jobs, 0);
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(window.statusText, "");
}

TEST_F(PrintDialogTest, APreviewFailureAfterLoadingIsReportedAndTheDialogStaysUsable) {
    // A printer without colour: the preview is greyed by the image server.
    window.printer.facts.Color = false;
    const auto greyFails = [](const std::string& call) { return call.find("grayscale") != std::string::npos; };
    auto form = loaded(solidPicture(64, 48, Qt::white), true);
    // Refused only after loading, which greys the preview as well and would fail.
    server->refuse = greyFails;
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    namedArray<QRadioButton>(*form, "optSize")[2]->click();
    named<ZbTabStrip>(*form, "ZbTabStrip1")->setSelectedTab(1);
    // One message for each change, as both the size option and the tab draw the preview anew. The
    // settings checked next were taken over although the preview failed.
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{600, 600}));
    EXPECT_EQ(form->Sheet().PrintScale, 0.5);
    EXPECT_EQ(form->Sheet().AdvancedMode, 1);
    server->refuse = nullptr;
    // With the refusal lifted the preview is drawn again without a message, so the count stays at
    // two.
    named<ZbTabStrip>(*form, "ZbTabStrip1")->setSelectedTab(0);
    EXPECT_EQ(driver.seen.size(), 2u);

    // Loading that fails hides the dialog: nothing is shown after message 600.
    auto failing = made(solidPicture(64, 48, Qt::white), true);
    server->refuse = greyFails;
    // No ModalAnswer waits for this dialog: Ask has to return by itself, since nothing here would
    // close a dialog it showed. The driver is still the one from above, so its list grows to
    // three.
    EXPECT_TRUE(failing->Ask().IsFailed());
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{600, 600, 600}));
}

TEST_F(PrintDialogTest, ANewPaperInTheSetUpGivesItsOwnPrintableArea) {
    auto form = loaded(solidPicture(64, 48, Qt::white), true);
    // A5 with 20 pt margins.
    window.printer.setup = [](modMain::PrinterFacts& facts) {
        facts.PaperWidth = 420 * 20;
        facts.PaperHeight = 595 * 20;
        facts.PrintableWidth = 380 * 20;
        facts.PrintableHeight = 555 * 20;
        return true;
    };
    named<QPushButton>(*form, "cmdSelect")->click();
    EXPECT_EQ(window.printer.setupTitles, std::vector<std::string>{"Select printer"});
    EXPECT_EQ(form->Sheet().MarginX, 400);
    EXPECT_EQ(form->Sheet().PrintAreaWidth, 380 * 20);
    EXPECT_EQ(form->Sheet().PrintAreaHeight, 555 * 20);
    // 380 * 20 / 15 = 506.7, rounded up to 507; the slider's limit has to follow the new paper.
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Max(), 507); // 380 pt in pixels

    window.printer.setup = nullptr; // cancelled: nothing changes
    form->SetupPrinter();
    EXPECT_EQ(form->Sheet().PrintAreaWidth, 380 * 20);
}

// The dialog sets up a printer of its own: what its set-up chose (paper,
// a file to print to) reaches the program's printer only with a print that
// went ahead; a dialog cancelled, or a print whose file the user did not
// name, leaves it as it was. The status line shows again what it showed
// before the dialog, after a print and once the dialog goes.
TEST_F(PrintDialogTest, TheSetUpReachesTheProgramsPrinterOnlyWithAPrintAndTheStatusLineComesBack) {
    // Kept so that each case starts from the same printer; the facts are reset in the loop because
    // a print that went ahead changes them.
    const modMain::PrinterFacts before = window.printer.facts;
    window.printer.setup = [](modMain::PrinterFacts& facts) {
        facts.PaperWidth = 420 * 20;
        facts.PaperHeight = 595 * 20;
        facts.OutputFile = "/d/a5.pdf";
        facts.DeviceName = "PDF file a5.pdf";
        return true;
    };
    const auto keptFile = [this] { return window.printer.facts.OutputFile; };
    const struct {
        const char* name;
        bool fileNamed;
        bool printed;
    } cases[] = {{"the dialog cancelled", true, false}, {"the file not named", false, false}, {"printed", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.printer.facts = before;
        window.printer.outputChosen = c.fileNamed;
        window.SetStatusText("Mosaic: wall.vjMos");
        {
            auto form = loaded(solidPicture(64, 48, Qt::white), true);
            named<QPushButton>(*form, "cmdSelect")->click();
            EXPECT_EQ(form->Sheet().PrinterDevice, "PDF file a5.pdf");
            // Compared as a std::string, because two char pointers would compare addresses, not
            // text. PrintNow answers false when the file was not named.
            if (c.name != std::string("the dialog cancelled")) {
                EXPECT_EQ(form->PrintNow(), c.fileNamed);
            }
            EXPECT_EQ(window.StatusText(), "Mosaic: wall.vjMos");
        }
        EXPECT_EQ(keptFile(), c.printed ? "/d/a5.pdf" : "");
        EXPECT_EQ(window.printer.facts.PaperWidth, c.printed ? 420 * 20 : before.PaperWidth);
        EXPECT_EQ(window.StatusText(), "Mosaic: wall.vjMos");
    }
}

// A print to a file is painted by its job, and a cancelled job prints
// nothing, says nothing and leaves the dialog open.
TEST_F(PrintDialogTest, APrintToAFileIsPaintedByItsJobAndACancelledOnePrintsNothing) {
    window.printer.facts.OutputFile = "/nowhere/print.pdf"; // the fake writes no file
    auto form = loaded(solidPicture(640, 480, Qt::white), true);
    // Leaves only the texts of the print itself in the list compared below.
    window.statusTexts.clear();
    EXPECT_TRUE(form->PrintNow());
    EXPECT_EQ(window.printer.sheets.size(), 1u);
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Preparing to print...", "Printing...", ""}));

    // Wraps the fixture's server, so calls still reach it until one is to be stopped. This dialog
    // is made directly because the fixture's helpers would give it the plain server.
    auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    frmPrint stoppable({window, window, window, window.printer, core::ImageServer(stops), jobs},
                       {.PrintPicture = solidPicture(640, 480, Qt::white), .AsArtWork = true});
    ASSERT_TRUE(stoppable.Load());
    stoppable.show();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // Both rounds use the same dialog, so the second also shows that a cancelled print leaves it
    // able to print again.
    for (const char* method : {"imh04", "imh08"}) { // the mark, the size
        SCOPED_TRACE(method);
        stops->stopIn(method);
        // Made before PrintNow, which does not return until the job has ended. That Escape was
        // pressed is checked as well, since PrintNow answers false for other reasons too.
        testsupport::EscapeWhenWaiting escape(*stops, &stoppable);
        EXPECT_FALSE(stoppable.PrintNow());
        EXPECT_TRUE(escape.pressed());
        // Still the one sheet of the print to a file above.
        EXPECT_EQ(window.printer.sheets.size(), 1u);
        EXPECT_EQ(window.statusText, "");
        EXPECT_TRUE(window.enabled);
    }
    EXPECT_TRUE(driver.seen.empty());
}

} // namespace
