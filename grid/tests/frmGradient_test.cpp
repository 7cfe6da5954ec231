// The gradient dialog with the image server as built: the painting, the
// directions, the colour buttons, the result with and without transparency,
// and a server that fails while the result is made.
#include "grid/frmGradient.h"

#include "core/model/modMainColorText.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "grid/DirectionPad.h"
#include "grid/tests/DrawingDialogTestSupport.h"
#include "testsupport/NamedControl.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "widgets/GradientFill.h"
#include "widgets/Zbslider.h"

#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using testsupport::named;
using testsupport::namedArray;

using testing::Contains;

namespace {

// Colours are packed with red in the lowest byte and blue in the third, so 12285815 is 0xBB7777 in
// hexadecimal but reads #7777bb in the usual red-green-blue order.
constexpr int32_t From = 12285815; // #7777bb
constexpr int32_t To = 16767706;   // #dadaff
// The largest difference in one channel that still counts as the same colour. From and To lie 99
// apart in red and in green, so no pixel can pass for both.
constexpr int Tolerance = 8;

// Takes the worst channel, not the sum. A QRgb holds red in its third byte and the packed colour
// holds it in the lowest, so the two cannot be compared as numbers. A pixel of #7777bb against To
// gives 99, 99 and 68, so the distance is 99.
int channelDistance(QRgb pixel, int32_t color) {
    return std::max({std::abs(qRed(pixel) - (color & 0xFF)), std::abs(qGreen(pixel) - ((color >> 8) & 0xFF)),
                     std::abs(qBlue(pixel) - ((color >> 16) & 0xFF))});
}

// Matches a QRgb pixel against a packed colour. The listener text goes into the failure message:
// the pixel in hexadecimal, then the distance in decimal.
MATCHER_P(Near, color, "") {
    *result_listener << std::hex << "pixel " << arg << " is " << std::dec << channelDistance(arg, color)
                     << " from the colour";
    return channelDistance(arg, color) <= Tolerance;
}

// Opens the dialog on a fake design that records what is written to it. Each test gets a fresh
// fixture, so recorded calls and messages do not leak from one test to the next.
class GradientDialogTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        // A fatal failure in SetUp skips the test body, so no test runs without the image server.
        ASSERT_TRUE(testsupport::registerBuiltImageServer());
    }
    // The setting is made through a free function and outlasts the fixture, so it is set to 0
    // again after each test.
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    // The window is passed twice because it fills two of the dialog's services. A design declared
    // by the test must stand before the dialog, so that the dialog is destroyed first.
    std::unique_ptr<frmGradient> open(FakeDesign& design, core::ImageServer server = core::ImageServer()) {
        auto dialog = std::make_unique<frmGradient>(GradientDialogServices{window, window, messages, server}, design,
                                                    design.GridWidth(), design.GridHeight());
        dialog->show();
        return dialog;
    }
    // Returns the picture by value, so a copy taken before a click keeps its pixels when the
    // dialog paints again.
    static QImage painted(const frmGradient& dialog) {
        return named<GradientPreview>(dialog, "picGradient")->CurrentPicture().image();
    }
    // QPushButton::click does nothing on a disabled button, so a click on the direction already in
    // force has no effect.
    static void click(frmGradient& dialog, PadDirection direction) {
        named<DirectionPad>(dialog, "padDirection")->button(direction)->click();
    }

    FakeMainWindow window;
    RecordingMessages messages;
    FakeDesign black8x8{QImage(8, 8, QImage::Format_RGB32)};
};

TEST_F(GradientDialogTest, OpensFromTheTopRightCornerWithTheStoredColours) {
    // A QImage built from a size alone holds undefined pixels until it is filled.
    black8x8.picture.mutableImage().fill(Qt::black);
    auto dialog = open(black8x8);
    EXPECT_EQ(dialog->windowTitle(), "Gradient Wondra!");
    const QImage picture = painted(*dialog);
    // Eight cells of 50 pixels and one closing pixel make 401, so the corners are at 0 and 400.
    ASSERT_EQ(picture.size(), QSize(401, 401));
    EXPECT_TRUE(named<GradientPreview>(*dialog, "picGradient")->isVisible());
    // The gradient runs from the top right to the bottom left. The other two corners lie halfway
    // along it, so both show the average.
    const int32_t average = AverageColors(From, To);
    EXPECT_THAT(picture.pixel(400, 0), Near(From));
    EXPECT_THAT(picture.pixel(0, 400), Near(To));
    EXPECT_THAT(picture.pixel(0, 0), Near(average));
    EXPECT_THAT(picture.pixel(400, 400), Near(average));

    // The direction in force is marked by disabling its button, while the others stay enabled.
    EXPECT_FALSE(named<DirectionPad>(*dialog, "padDirection")->button(PadDirection::TopRight)->isEnabled());
    EXPECT_TRUE(named<DirectionPad>(*dialog, "padDirection")->button(PadDirection::Top)->isEnabled());
    EXPECT_EQ(named<QPushButton>(*dialog, "cmdColorFrom")->toolTip().toStdString(), modMain::ColorToText(From));
    EXPECT_EQ(named<QPushButton>(*dialog, "cmdColorTo")->toolTip().toStdString(), modMain::ColorToText(To));
    // The style sheet writes red first, so the text is #7777bb although the packed number starts
    // with the blue byte.
    EXPECT_TRUE(named<QPushButton>(*dialog, "cmdColorFrom")->styleSheet().contains("#7777bb"));
    EXPECT_EQ(named<Zbgradient>(*dialog, "Zbgradient1")->FillMethod(), 1);
    EXPECT_EQ(named<Zbslider>(*dialog, "sldTransparency")->Value(), 0);
    // The opening ends the busy state, begun or not.
    EXPECT_THAT(window.calls, Contains("SetEnabled true"));
    EXPECT_TRUE(window.enabled);
}

// Start and end points are the middles of opposite sides, 200 being the middle of 0 to 400, or
// opposite corners for a diagonal.
TEST_F(GradientDialogTest, ADirectionPutsTheStartColourOnItsSideAndMarksItsButton) {
    const struct {
        PadDirection direction;
        QPoint start, end;
    } cases[] = {
        {PadDirection::Left, {0, 200}, {400, 200}},
        {PadDirection::Bottom, {200, 400}, {200, 0}},
        {PadDirection::TopLeft, {0, 0}, {400, 400}},
    };
    // One dialog serves all the cases, so each case also shows that the button disabled by the one
    // before is enabled again.
    auto dialog = open(black8x8);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DirectionTag(c.direction)));
        // Cleared before the click, so that the first and last recorded calls belong to this
        // repaint alone: the window is disabled first and the mouse pointer is put back last.
        window.calls.clear();
        click(*dialog, c.direction);
        const QImage picture = painted(*dialog);
        EXPECT_THAT(picture.pixel(c.start), Near(From));
        EXPECT_THAT(picture.pixel(c.end), Near(To));
        for (QPushButton* button : namedArray<QPushButton>(*dialog, "cmdDirection"))
            EXPECT_EQ(button->isEnabled(),
                      button != named<DirectionPad>(*dialog, "padDirection")->button(c.direction));
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_EQ(window.calls.front(), "SetEnabled false");
        EXPECT_EQ(window.calls.back(), "SetMousePointer 0");
    }
}

TEST_F(GradientDialogTest, AColourIsChosenThroughTheColourDialogAndACancelChangesNothing) {
    auto dialog = open(black8x8);
    const QImage before = painted(*dialog);
    window.calls.clear();
    // No chosenColor is set yet, so the fake window answers like a cancelled colour dialog. The
    // dialog is still offered the current colour as its starting point.
    named<QPushButton>(*dialog, "cmdColorFrom")->click();
    EXPECT_THAT(window.calls, testing::ElementsAre("SetColorDialogCaption Select 'from' color",
                                                   "ChooseColor " + std::to_string(From)));
    EXPECT_EQ(named<QPushButton>(*dialog, "cmdColorFrom")->toolTip().toStdString(), modMain::ColorToText(From));
    EXPECT_EQ(named<Zbgradient>(*dialog, "Zbgradient1")->StartColor(), From);
    // Compared pixel for pixel and not with Near, since a cancel must leave the picture exactly as
    // it was.
    EXPECT_EQ(painted(*dialog), before);

    window.calls.clear();
    // Red is the lowest byte, so 0x0000FF is red, as the tool tip confirms.
    window.chosenColor = 0x0000FF;
    named<QPushButton>(*dialog, "cmdColorTo")->click();
    EXPECT_THAT(window.calls,
                testing::ElementsAre("SetColorDialogCaption Select 'to' color", "ChooseColor " + std::to_string(To)));
    EXPECT_EQ(named<QPushButton>(*dialog, "cmdColorTo")->toolTip(), "red");
    EXPECT_EQ(named<Zbgradient>(*dialog, "Zbgradient1")->EndColor(), 0x0000FF);
    // The direction is still top right from the opening, so the end colour shows at the bottom
    // left.
    EXPECT_THAT(painted(*dialog).pixel(0, 400), Near(0x0000FF));
}

TEST_F(GradientDialogTest, OKGivesTheDesignTheGradientAtItsSize) {
    FakeDesign design(testsupport::solidImage(12, 5, Qt::black));
    auto dialog = open(design);
    // The longer side decides the cell: 400 / 12 gives 33. The picture is then 12 x 33 + 1 = 397
    // wide and 5 x 33 + 1 = 166 high.
    EXPECT_EQ(dialog->PreviewCellSize(), 33);
    EXPECT_EQ(painted(*dialog).size(), QSize(397, 166));
    named<QPushButton>(*dialog, "cmdOK")->click();
    ASSERT_EQ(design.writes.size(), 1u);
    const QImage result = design.writes[0].image();
    ASSERT_EQ(result.size(), QSize(12, 5));
    // Red in the gradient starts at 0x77 and the design is black, so a cell that was not replaced
    // would have red 0 and fail the bound of 0x60.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_GT(qRed(result.pixel(x, y)), 0x60) << x << "," << y; // no cell of the design is left
    // One cell stands for a whole patch of the gradient, so the corner cells need only be closer
    // to their own end colour than to the other.
    EXPECT_LT(channelDistance(result.pixel(11, 0), From), channelDistance(result.pixel(11, 0), To));
    EXPECT_LT(channelDistance(result.pixel(0, 4), To), channelDistance(result.pixel(0, 4), From));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.codes.empty());
}

TEST_F(GradientDialogTest, ATransparencyBlendsTheGradientOverTheDesign) {
    FakeDesign design(testsupport::solidImage(6, 6, Qt::black));
    auto dialog = open(design);
    named<Zbslider>(*dialog, "sldTransparency")->setValue(40);
    named<QPushButton>(*dialog, "cmdOK")->click();
    ASSERT_EQ(design.writes.size(), 1u);
    const QImage result = design.writes[0].image();
    ASSERT_EQ(result.size(), QSize(6, 6));
    // Between the black design and the gradient's colour in every cell.
    const QImage gradient = painted(*dialog).scaled(6, 6, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Blue in the gradient runs from 187 to 255 and is 0 in the design. A cell left alone fails
    // the lower bound, and a cell covered by the plain gradient fails the upper one.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_GT(qBlue(result.pixel(x, y)), 20) << x << "," << y;
            EXPECT_LT(qBlue(result.pixel(x, y)), qBlue(gradient.pixel(x, y)) - 20) << x << "," << y;
        }
}

TEST_F(GradientDialogTest, AServerFailureKeepsTheDesignWithMessage10AndTheDialogOpen) {
    // A ready 6 x 6 picture that the scripted server can hand back as a successful answer.
    const std::string picture = testsupport::imageBytes("BMP", 6, 6, Qt::white);
    const struct {
        const char* name;
        int16_t transparency;
        std::map<std::string, std::string, std::less<>> script;
    } cases[] = {
        {"resizing the gradient", 0, {}},
        {"laying it over the design", 40, {{"imh08", picture}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server answers with this error unless the script has an answer. With an empty script
        // the first step fails; with imh08 scripted that step succeeds and the failure comes
        // later, when the gradient is laid over the design.
        auto server = std::make_shared<testsupport::RecordingImageServer>(core::errorResult("it failed"));
        server->script = c.script;
        FakeDesign design(testsupport::solidImage(6, 6, Qt::black));
        // The recorder is shared by the cases, so old codes would break the check for exactly one
        // message.
        messages.codes.clear();
        auto dialog = open(design, core::ImageServer(server));
        named<Zbslider>(*dialog, "sldTransparency")->setValue(c.transparency);
        named<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_THAT(messages.codes, testing::ElementsAre(10));
        EXPECT_TRUE(design.writes.empty());
        EXPECT_TRUE(dialog->isVisible());
        // Shows that the server was really asked, so the message comes from its failure.
        EXPECT_GT(server->calls.size(), 0u);
    }
}

// A direction is clicked before leaving, so there is a changed gradient to throw away. Both rounds
// use the same design, and its list of writes must stay empty throughout.
TEST_F(GradientDialogTest, CancelAndTheCloseBoxLeaveTheDesign) {
    for (bool closeBox : {false, true}) {
        auto dialog = open(black8x8);
        click(*dialog, PadDirection::Left);
        if (closeBox)
            dialog->close();
        else
            named<QPushButton>(*dialog, "cmdCancel")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(black8x8.writes.empty());
    }
}

} // namespace
