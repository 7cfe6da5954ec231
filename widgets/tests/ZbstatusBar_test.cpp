/*
 * Checks a status bar widget by what it paints: tests change text, colour scheme, direction or
 * size and then read back pixels, child geometry or grabbed images. The fixture puts one bar on a
 * shown host and feeds it from an image server that counts calls, so a test can tell a new
 * rendering from a mere stretch. Some tests create further bars on the same host, to cover a
 * server that cannot be created and settings that are saved and read back.
 */
#include "widgets/ZbstatusBar.h"

#include "core/model/clsColorLookup.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "widgets/tests/BarTestSupport.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using bartest::near;
using bartest::pixelColor;
using bartest::schemeColour;
using platform::gui::PropertyBag;

namespace {

int32_t colourOf(const char* text) { return modMain::SharedColorLookup().HEXtoRGB(text); }

class StatusBarTest : public testing::Test {
protected:
    // The twips scale is global state: it is set before the bar is created and put back to 0 in
    // TearDown, so that it does not leak into later tests.
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host.resize(800, 100);
        // The lambda holds its own shared_ptr, so the server lives as long as the bar's factory
        // does. The host owns the bar as its Qt parent, which is why the raw pointer is not
        // deleted here.
        bar = makeBar(&host, [s = server] { return s; });
        bar->setGeometry(0, 68, 800, 32);
        host.show();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    static ZbstatusBar* makeBar(QWidget* parent, Zbgradient::ServerFactory factory) {
        return new ZbstatusBar(parent, std::move(factory));
    }

    // The result of the lookup is dereferenced unchecked, so the name must be the object name of
    // an existing child.
    QWidget& part(const char* name) const { return *bar->findChild<QWidget*>(name); }
    int32_t shownAt(QPoint inBar) { return pixelColor(*bar, inBar); }

    std::shared_ptr<testsupport::RecordingImageServer> server = bartest::paintingServer();
    QWidget host;
    ZbstatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, StaysThirtyTwoPixelsHigh) {
    for (int height : {10, 50, 32}) {
        bar->resize(800, height);
        EXPECT_EQ(bar->height(), 32);
    }
}

TEST_F(StatusBarTest, TheTextSitsInARoundedBoxWithAShadowThatKeepsItsWidth) {
    bar->setStatusText("Ready");
    const QRect label = part("lblStatus").geometry();
    EXPECT_EQ(label.left(), 48);
    // Centred to within half a pixel: twice the top plus the height may miss 32 by one. A label 15
    // high passes at top 8 (31) or top 9 (33).
    EXPECT_LE(std::abs(2 * label.top() + label.height() - 32), 1);
    const QRect box = part("shpStatus").geometry();
    // The box takes its height from the label, 2 pixels more above and below, but its width stays
    // 187 whatever the text.
    EXPECT_EQ(box, QRect(44, label.top() - 2, 187, label.height() + 4));
    EXPECT_EQ(part("shpBack").geometry(), box.translated(2, 2));

    bar->setStatusText(std::string(80, 'W'));
    EXPECT_EQ(bar->StatusText(), std::string(80, 'W'));
    // The long text has to run past the box's right edge, or the unchanged box below would prove
    // nothing.
    EXPECT_GT(part("lblStatus").geometry().right(), box.right());
    EXPECT_EQ(part("shpStatus").geometry(), box);

    bar->setStatusText("");
    EXPECT_EQ(bar->StatusText(), "");
    EXPECT_EQ(part("shpStatus").geometry(), box);
    EXPECT_TRUE(part("shpStatus").isVisible());
}

TEST_F(StatusBarTest, EachSchemePaintsItsBoxShadowAndGradient) {
    for (int32_t scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        bar->setColorScheme(scheme);
        const QRect box = part("shpStatus").geometry();
        EXPECT_EQ(shownAt({150, box.center().y()}), schemeColour(scheme, 4));
        EXPECT_EQ(shownAt({150, box.top()}), schemeColour(scheme, 3));
        // QRect::bottom() is the last row inside the box, so two rows lower is the last row of the
        // shadow, which is offset by 2.
        EXPECT_EQ(shownAt({150, box.bottom() + 2}), schemeColour(scheme, 3));
        EXPECT_TRUE(near(shownAt({600, 0}), schemeColour(scheme, 1), 3));
        EXPECT_TRUE(near(shownAt({600, 31}), schemeColour(scheme, 2), 3));
    }
    // Literal colours for one scheme pin the values independently of schemeColour, on which the
    // loop above relies.
    bar->setColorScheme(1);
    EXPECT_EQ(shownAt({150, part("shpStatus").geometry().center().y()}), colourOf("#DCD2D2"));
    EXPECT_EQ(shownAt({150, part("shpStatus").geometry().top()}), colourOf("#ADA4A4"));
    EXPECT_TRUE(near(shownAt({600, 0}), colourOf("#FFF0F0"), 3));
    EXPECT_TRUE(near(shownAt({600, 31}), colourOf("#D3C0C0"), 3));
}

TEST_F(StatusBarTest, ABusyWindowsStatusLineReadsAsWellAsAnIdleOnesAndTakesNoInput) {
    bar->setStatusText("Loading mosaic (4851 of 8002)...");
    for (int32_t scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        bar->setColorScheme(scheme);
        host.setEnabled(true);
        // Taken anew for each scheme while the host is enabled, which is why each pass enables it
        // first.
        const QImage idle = bar->grab().toImage();
        // The busy window disables what it holds, the status line with it.
        host.setEnabled(false);
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_TRUE(bar->grab().toImage() == idle) << "the busy line looks different";
    }
    host.setEnabled(true);
}

TEST_F(StatusBarTest, WithoutARenderingTheBarsOwnBackColourShows) {
    ZbstatusBar* unserved = makeBar(&host, []() -> std::shared_ptr<core::ImageServerConnection> {
        // The error has to stay inside the bar: if it escaped, the test would end before the pixel
        // is read.
        throw RunTimeError(ErrorNumber::CantCreateObject);
    });
    unserved->setGeometry(0, 0, 800, 32);
    unserved->show();
    unserved->setColorScheme(1);
    EXPECT_EQ(pixelColor(*unserved, {600, 0}), colourOf("#C7B3B3"));
}

TEST_F(StatusBarTest, AnotherSchemeNumberKeepsTheColoursAndReadsBack) {
    bar->setColorScheme(2);
    const QImage before = bar->grab().toImage();
    bar->setColorScheme(7);
    EXPECT_EQ(bar->ColorScheme(), 7);
    EXPECT_EQ(bar->grab().toImage(), before);
}

TEST_F(StatusBarTest, TheDirectionTurnsTheGradient) {
    EXPECT_EQ(bar->FromDirection(), 1);
    bar->setFromDirection(5);
    EXPECT_EQ(bar->FromDirection(), 5);
    // Direction 5 swaps the ends: colour 2 is on top and colour 1 at the bottom, the reverse of
    // direction 1.
    EXPECT_TRUE(near(shownAt({600, 0}), schemeColour(0, 2), 3));
    EXPECT_TRUE(near(shownAt({600, 31}), schemeColour(0, 1), 3));
    bar->setFromDirection(3); // left to right, across a one-pixel strip
    EXPECT_EQ(shownAt({600, 0}), shownAt({600, 31}));
}

TEST_F(StatusBarTest, ResizingStretchesTheSameGradientWithoutRenderingAgain) {
    const int renders = server->callsTo("imh16");
    bar->resize(1200, 32);
    EXPECT_EQ(server->callsTo("imh16"), renders);
    EXPECT_EQ(part("imgBack").geometry(), QRect(0, 0, 1200, 32));
    // x = 1150 lies beyond the old width of 800, so this pixel shows that the picture covers the
    // added part too.
    EXPECT_TRUE(near(shownAt({1150, 0}), schemeColour(0, 1), 3));
}

TEST_F(StatusBarTest, PropertiesAreSavedAndReadBackThroughTheirLets) {
    bar->setColorScheme(2);
    bar->setFromDirection(5);
    PropertyBag bag;
    bar->WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"ColorScheme", "FromDirection"}));

    ZbstatusBar* copy = makeBar(&host, [s = server] { return s; });
    copy->ReadProperties(bag);
    EXPECT_EQ(copy->ColorScheme(), 2);
    EXPECT_EQ(copy->FromDirection(), 5);

    ZbstatusBar* empty = makeBar(&host, [s = server] { return s; });
    empty->ReadProperties(PropertyBag());
    EXPECT_EQ(empty->ColorScheme(), 0);
    // A bag without FromDirection gives 0, although a newly created bar has 1: reading replaces
    // the value instead of leaving it.
    EXPECT_EQ(empty->FromDirection(), 0);
}

} // namespace
