/*
 * Exercises a toolbar button as a child of a real widget, reading what is shown from the host's
 * pixels and what is raised from a list of event texts. A picture's white lets the host's green
 * through, and disabling swaps the picture for a grey copy fetched from a recording server. The
 * tests follow that copy through caching, replacement and failure, then check when the button
 * takes part in mouse handling. Sizes are in pixels, but mouse positions in the events are in
 * twips.
 */
#include "widgets/ToolButton.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "widgets/BarParts.h"
#include "widgets/tests/BarTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using bartest::pixelColor;
using bartest::squarePicture;
using platform::gui::Picture;

namespace {

// Red is the lowest byte in these colours, so 0x0000FF is red and not blue.
constexpr int32_t Green = 0x00FF00;
constexpr int32_t Red = 0x0000FF;
// The grey of pure red from the test's server, and made locally.
constexpr int32_t ServerRedGrey = 0x575757;
// 0x4C is 76, about 255 times 0.299. The server's value differs clearly (0x57 is 87), so a test
// can tell which copy is shown.
constexpr int32_t LocalRedGrey = 0x4C4C4C;

class ToolButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // At 15 twips per pixel a press at pixel (2, 3) is reported as 30,45. TearDown puts the
        // factor back to 0 so the setting does not reach other tests.
        platform::gui::setTwipsPerPixel(15);
        host.resize(60, 60);
        setWidgetBackColor(host, Green);
        // The host is the button's parent and deletes it, so the fixture keeps only a plain
        // pointer.
        button = new ToolButton(&host, server);
        button->move(10, 10);
        host.show();
        // The pointer starts away from the button.
        QTest::mouseMove(&host, {59, 59});
        // Connected last, so nothing raised while the pointer is being placed gets into the list.
        record();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    // The button's events in order, as text.
    void record() {
        QObject::connect(button, &ToolButton::MouseIn, [this] { events.push_back("in"); });
        QObject::connect(button, &ToolButton::MouseOut, [this] { events.push_back("out"); });
        // The arguments arrive by reference, so the handler has to take them that way. They are
        // cast to whole numbers to keep the expected text simple.
        QObject::connect(button, &ToolButton::MouseDown, [this](int16_t& b, int16_t& shift, float& x, float& y) {
            events.push_back("down " + std::to_string(b) + " " + std::to_string(shift) + " " +
                             std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
        });
        QObject::connect(button, &ToolButton::MouseUp,
                         [this](int16_t& b, int16_t&, float&, float&) { events.push_back("up " + std::to_string(b)); });
    }

    // The pixel of the host at a point of the button.
    int32_t shownAt(QPoint inButton) { return pixelColor(host, button->pos() + inButton); }

    std::shared_ptr<testsupport::RecordingImageServer> server = bartest::paintingServer();
    QWidget host;
    ToolButton* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(ToolButtonTest, KeepsItsSizeAndASeparatorIsOnePixelAlongTheBar) {
    EXPECT_EQ(button->size(), QSize(24, 24));
    button->resize(40, 40);
    EXPECT_EQ(button->size(), QSize(24, 24));

    button->setSeparator(false);
    EXPECT_FALSE(button->Separator());
    EXPECT_EQ(button->size(), QSize(24, 24));

    button->setSeparator(true);
    EXPECT_TRUE(button->Separator());
    EXPECT_TRUE(button->Disabled());
    EXPECT_EQ(button->size(), QSize(1, 24));
    // Becoming a separator is one-way: switching it off again leaves both the flag and the size of
    // 1 by 24 as they are.
    button->setSeparator(false);
    button->resize(40, 40);
    EXPECT_TRUE(button->Separator());
    EXPECT_EQ(button->size(), QSize(1, 24));

    // This button goes out of scope before the host does and so removes itself from its parent,
    // which will not delete it again.
    ToolButton down(&host, server);
    down.setGoesDown(true);
    down.setSeparator(true);
    // GoesDown turns the separator, so its height becomes the single pixel. It is set before
    // Separator.
    EXPECT_EQ(down.size(), QSize(24, 1));
}

TEST_F(ToolButtonTest, WithoutAPictureItIsOpaqueInItsBackColor) {
    EXPECT_EQ(button->BackColor(), platform::gui::SystemColorButtonFace);
    button->setBackColor(0x123456);
    EXPECT_EQ(shownAt({0, 0}), 0x123456);
    EXPECT_EQ(shownAt({12, 12}), 0x123456);
    EXPECT_TRUE(button->ButtonPicture().isEmpty());
}

// The corners of the test picture are white and must show the host's green, while its red centre
// stays opaque.
TEST_F(ToolButtonTest, PureWhiteOfThePictureShowsWhatLiesBehind) {
    QImage picture = squarePicture(Qt::red).image();
    picture.setPixelColor(1, 1, QColor(0xFE, 0xFE, 0xFE)); // nearly white is a colour
    button->setButtonPicture(Picture(picture));
    EXPECT_EQ(shownAt({0, 0}), Green);
    EXPECT_EQ(shownAt({23, 23}), Green);
    EXPECT_EQ(shownAt({12, 12}), Red);
    EXPECT_EQ(shownAt({1, 1}), 0xFEFEFE);
}

TEST_F(ToolButtonTest, DisabledShowsTheServersGreyCopyWithTheSameSeeThroughPixels) {
    button->setButtonPicture(squarePicture(Qt::red));
    button->setDisabled(true);
    EXPECT_TRUE(button->Disabled());
    EXPECT_EQ(shownAt({12, 12}), ServerRedGrey);
    EXPECT_EQ(shownAt({0, 0}), Green);
    // While disabled, the picture property also returns the grey copy; enabling brings the
    // coloured one back.
    EXPECT_EQ(pixelColor(button->ButtonPicture().image(), {12, 12}), ServerRedGrey);

    button->setDisabled(false);
    EXPECT_EQ(shownAt({12, 12}), Red);
    EXPECT_EQ(pixelColor(button->ButtonPicture().image(), {12, 12}), Red);
}

// Five rounds of disabling cost one server call, because the copy is kept. A new picture has to
// drop it, or the blue button would show the grey of the red one.
TEST_F(ToolButtonTest, TheGreyCopyIsMadeOncePerPicture) {
    button->setButtonPicture(squarePicture(Qt::red));
    for (int i = 0; i < 5; ++i) {
        button->setDisabled(true);
        button->setDisabled(false);
    }
    EXPECT_EQ(server->callsTo("imh15"), 1);

    button->setButtonPicture(squarePicture(Qt::blue));
    button->setDisabled(true);
    EXPECT_EQ(server->callsTo("imh15"), 2);
    EXPECT_EQ(shownAt({12, 12}), 0x272727); // the server's grey of pure blue
}

TEST_F(ToolButtonTest, AFailedGreyCopyFromTheServerIsMadeLocally) {
    // The second answer is the one for which MakeGreyPicture raises an error, so the button must
    // handle that itself. Setting the picture in each round discards the previous copy and makes
    // the button ask again.
    for (const std::string& answer :
         {core::errorResult("Bad image or unsupported image format"), std::string("these bytes are no picture")}) {
        SCOPED_TRACE(answer);
        server->script["imh15"] = answer; // every grey copy
        button->setButtonPicture(squarePicture(Qt::red));
        ASSERT_NO_THROW(button->setDisabled(true));
        EXPECT_TRUE(button->Disabled());
        EXPECT_TRUE(bartest::near(shownAt({12, 12}), LocalRedGrey, 1));
        EXPECT_EQ(shownAt({0, 0}), Green);
    }
}

// Even an identical picture enables the button, and the mouse attribute must be cleared with it or
// the button would look live but ignore the pointer.
TEST_F(ToolButtonTest, ANewPictureShowsInColourAndEnablesTheButton) {
    button->setButtonPicture(squarePicture(Qt::red));
    button->setDisabled(true);
    button->setButtonPicture(squarePicture(Qt::red));
    EXPECT_FALSE(button->Disabled());
    EXPECT_EQ(shownAt({12, 12}), Red);
    EXPECT_FALSE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The new picture has to be copied before the old one is given up, since a failure must leave the
// old one on show.
TEST_F(ToolButtonTest, APictureThatCannotBeCopiedChangesNothing) {
    button->setButtonPicture(squarePicture(Qt::red));
    EXPECT_THROW(button->setButtonPicture(Picture()), RunTimeError);
    EXPECT_EQ(shownAt({12, 12}), Red);
}

TEST_F(ToolButtonTest, DisablingAButtonWithoutAPictureOnlySetsTheFlag) {
    button->setDisabled(true);
    EXPECT_TRUE(button->Disabled());
    EXPECT_EQ(server->callsTo("imh15"), 0);
}

TEST_F(ToolButtonTest, TheMouseGoesThroughADisabledPictureAndASeparator) {
    button->setButtonPicture(squarePicture(Qt::red));
    const QPoint centre = button->geometry().center();
    EXPECT_EQ(host.childAt(centre), button);
    button->setDisabled(true);
    // childAt passes over widgets that are transparent to the mouse, so null shows that the host
    // gets the events.
    EXPECT_EQ(host.childAt(centre), nullptr);
    button->setDisabled(false);
    EXPECT_EQ(host.childAt(centre), button);

    ToolButton separator(&host, server);
    separator.move(40, 10);
    separator.setSeparator(true);
    // childAt also skips hidden widgets, so without this the check below would pass for the wrong
    // reason.
    separator.show();
    EXPECT_EQ(host.childAt(separator.geometry().center()), nullptr);
}

// The Hover flag holds back repeats: the second move raises nothing, and after the flag is cleared
// from outside the next move raises MouseIn again.
TEST_F(ToolButtonTest, MouseInIsRaisedOnlyUntilSomeoneClearsHover) {
    QTest::mouseMove(button, {5, 5});
    QTest::mouseMove(button, {6, 6});
    EXPECT_TRUE(button->Hover());
    EXPECT_EQ(events, (std::vector<std::string>{"in"}));
    button->setHover(false);
    QTest::mouseMove(button, {7, 7});
    EXPECT_EQ(events, (std::vector<std::string>{"in", "in"}));
}

TEST_F(ToolButtonTest, ADisabledButtonRaisesNoMouseIn) {
    button->setDisabled(true);
    QTest::mouseMove(button, {5, 5});
    EXPECT_FALSE(button->Hover());
    EXPECT_TRUE(events.empty());
}

TEST_F(ToolButtonTest, PressDragOutAndReleaseRaisesDownOutForEachMoveAndUp) {
    QTest::mouseMove(button, {5, 5});
    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier, {2, 3});
    EXPECT_TRUE(button->Down());
    // Both points lie outside the 24 by 24 button, and each move there while the button is held
    // raises its own MouseOut.
    QTest::mouseMove(button, {30, 5});
    QTest::mouseMove(button, {-3, 5});
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, {-3, 5});
    EXPECT_FALSE(button->Down());
    // In the down text the first 1 is the left button and the second is Shift; 2 and 3 pixels
    // times 15 give 30,45.
    EXPECT_EQ(events, (std::vector<std::string>{"in", "down 1 1 30,45", "out", "out", "up 1"}));
}

} // namespace
