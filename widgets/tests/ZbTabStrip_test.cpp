/*
 * Tests the tab strip from its layout arithmetic up to the pixels it shows. Most tests use a strip
 * in a shown host window at 15 twips per pixel, with the indexes from TabSelected collected in a
 * list. Setting the count loads tabs, Show places and reveals them, and selecting moves one to the
 * front, widens it and opens the base line below it. Hover, focus, colours and stored properties
 * are checked on top of that. Geometry is expected in twips, grabbed images in pixels.
 */
#include "widgets/ZbTabStrip.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/GiveUp.h"
#include "testsupport/RunTimeErrors.h"
#include "widgets/ZbTabStripLayout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using platform::gui::colorValue;
using platform::gui::geometryTwips;
using platform::gui::PropertyBag;

namespace {

// The pointer as the window system reports it, so that the widget under it
// (not necessarily the one named) receives it.
void moveOver(QWidget& widget, int x = -1) { QTest::mouseMove(&widget, QPoint(x < 0 ? widget.width() / 2 : x, 2)); }
// Two pixels down from the top edge, at half the width, and sent through the window, so a child
// lying there receives the click.
void clickOn(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(widget.width() / 2, 2)); }

class TabStripTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(700, 300);
        // The host owns the strip and deletes it.
        strip = new ZbTabStrip(host.get());
        strip->resize(600, strip->height());
        // Connected before any setup, so a selection raised during loading would be noticed.
        QObject::connect(strip, &ZbTabStrip::TabSelected, [this](int16_t& index) { selected.push_back(index); });
        host->show();
        // Mouse moves and visibility depend on the window really being shown, so the fixture
        // waits, up to a limit.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), testsupport::GiveUpMs));
        // A move to where the pointer already is reports nothing: start away.
        QTest::mouseMove(host.get(), QPoint(690, 290));
    }
    void TearDown() override {
        // The widgets go first, while the twips factor they were laid out with is still set.
        host.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // What the main window does while it loads.
    void setUpAsMainWindow() {
        strip->setTabs(5);
        strip->setTabHeight(360);
        strip->setTabWidth(1200);
        const char* captions[] = {"Grid Design", "Art Work", "Mosaic", "Portfolio", "Presentation"};
        for (int16_t i = 0; i < 5; ++i)
            strip->setCaption(i, captions[i]);
        // Comes last, since the count, size and captions set above take their places on screen
        // here.
        strip->Show();
    }

    Zbtab& tab(int index) { return strip->TabButton()(index); }
    QWidget& part(int index, const char* name) { return *tab(index).findChild<QWidget*>(name); }
    // Uses isHidden rather than isVisible, so the answer depends on each piece's own state and not
    // on whether its parents are shown.
    bool frontLookShown(int index) {
        return !part(index, "fl").isHidden() && !part(index, "fm").isHidden() && !part(index, "fr").isHidden() &&
               part(index, "bl").isHidden() && part(index, "bm").isHidden() && part(index, "br").isHidden();
    }

    std::unique_ptr<QWidget> host;
    ZbTabStrip* strip = nullptr;
    std::vector<int16_t> selected;
};

} // namespace

// The first argument is the last index, so 2 means three tabs. At 15 twips per pixel back tabs
// start at 60 and follow each other at 1200 + 30. The front tab begins 30 earlier and is 60 wider:
// tab 1 goes from 1290 to 1260 and is 1260 wide. Index 7 matches no tab, so none is widened.
TEST(TabStripLayout, FrontTabCoversTheGapsBesideIt) {
    struct Case {
        int selected;
        std::vector<std::array<double, 3>> places; // left, width, front
    };
    const Case cases[] = {
        {0, {{30, 1260, 1}, {1290, 1200, 0}, {2520, 1200, 0}}},
        {1, {{60, 1200, 0}, {1260, 1260, 1}, {2520, 1200, 0}}},
        {2, {{60, 1200, 0}, {1290, 1200, 0}, {2490, 1260, 1}}},
        {7, {{60, 1200, 0}, {1290, 1200, 0}, {2520, 1200, 0}}},
    };
    for (const Case& c : cases) {
        const auto places = widgets::PlaceTabs(2, c.selected, 1200, 360, 15, 15);
        ASSERT_EQ(places.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(places[i].left, c.places[i][0]) << c.selected << " " << i;
            EXPECT_EQ(places[i].width, c.places[i][1]) << c.selected << " " << i;
            EXPECT_EQ(places[i].front, c.places[i][2] != 0) << c.selected << " " << i;
            EXPECT_EQ(places[i].top, 60);
            EXPECT_EQ(places[i].height, 360);
        }
    }
    // At 12 twips per pixel the margins and gaps follow the factor.
    const auto places = widgets::PlaceTabs(1, 0, 1200, 360, 12, 10);
    // The two factors are separate. Across, the margin is 4 * 12 = 48, less 24 for the front tab,
    // and the width is 1200 + 48. Down, the top is 4 * 10 = 40.
    EXPECT_EQ(places[0].left, 24);
    EXPECT_EQ(places[0].width, 1248);
    EXPECT_EQ(places[0].top, 40);
    EXPECT_EQ(places[1].left, 48 + 1200 + 24);
}

TEST_F(TabStripTest, MainWindowStripLaysOutFiveTabsOverTheBaseLine) {
    setUpAsMainWindow();
    const double expected[5][4] = {
        {30, 60, 1260, 360}, {1290, 60, 1200, 360}, {2520, 60, 1200, 360}, {3750, 60, 1200, 360}, {4980, 60, 1200, 360},
    };
    for (int i = 0; i < 5; ++i) {
        const auto place = geometryTwips(tab(i));
        EXPECT_EQ((std::array{place.left, place.top, place.width, place.height}),
                  (std::array{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
            << i;
        EXPECT_EQ(tab(i).ForegroundTab(), i == 0);
        EXPECT_TRUE(tab(i).isVisible());
        // The tab paints at its window's size.
        EXPECT_EQ(tab(i).Width(), expected[i][2]);
        EXPECT_EQ(tab(i).Height(), 360);
    }
    // The gap in the base line lies just inside the front tab: 30 + 1 = 31 on the left and 30 +
    // 1260 - 2 = 1288 on the right.
    EXPECT_EQ(strip->lineBlank().X1, 31);
    EXPECT_EQ(strip->lineBlank().X2, 1288);
    // The line runs along the bottom of the tabs at 60 + 360 = 420, and the strip ends one pixel,
    // 15 twips, below that.
    EXPECT_EQ(strip->lineBlank().Y1, 420);
    EXPECT_TRUE(strip->lineBlank().Visible);
    EXPECT_EQ(strip->LineLine().Y1, 420);
    EXPECT_EQ(strip->LineLine().X1, 0);
    EXPECT_EQ(strip->LineLine().X2, 9000);
    EXPECT_EQ(geometryTwips(*strip).height, 435);
    EXPECT_EQ(strip->SelectedTab(), 0);
    EXPECT_EQ(strip->Caption(3), "Portfolio");
    EXPECT_TRUE(selected.empty()) << "Show raises no TabSelected";

    // The base line follows the strip's width.
    strip->resize(400, strip->height());
    // 400 pixels times 15 is 6000, so a resize alone must update the line without another Show.
    EXPECT_EQ(strip->LineLine().X2, 6000);

    // The base line shows in its colour, broken by the gap under the front tab.
    const QImage shown = strip->grab().toImage();
    // Row 28 is 420 / 15. The gap runs from about pixel 2 to 85, so pixel 1 lies before it, 40
    // inside it and 90 after it.
    EXPECT_EQ(shown.pixel(1, 28), 0xFF919B9C);
    EXPECT_EQ(shown.pixel(40, 28), 0xFFFCFCFB);
    EXPECT_EQ(shown.pixel(90, 28), 0xFF919B9C);
}

// The event is raised for a tab that is already in front, and for a selection made in code as well
// as by a click.
TEST_F(TabStripTest, ClickingATabBringsItToTheFrontAndRaisesEveryTime) {
    setUpAsMainWindow();
    clickOn(tab(2));
    clickOn(tab(2));
    strip->setSelectedTab(2);
    EXPECT_EQ(selected, (std::vector<int16_t>{2, 2, 2}));
    EXPECT_EQ(strip->SelectedTab(), 2);
    EXPECT_FALSE(tab(0).ForegroundTab());
    EXPECT_EQ(geometryTwips(tab(0)).left, 60);
    EXPECT_EQ(geometryTwips(tab(2)).left, 2490);
    EXPECT_EQ(geometryTwips(tab(2)).width, 1260);
    // The gap follows the front tab: 2490 + 1 = 2491 and 2490 + 1260 - 2 = 3748.
    EXPECT_EQ(strip->lineBlank().X1, 2491);
    EXPECT_EQ(strip->lineBlank().X2, 3748);
}

TEST_F(TabStripTest, AnIndexThatNamesNoTabLeavesEveryTabAtTheBack) {
    setUpAsMainWindow();
    strip->setSelectedTab(7);
    // Listeners receive the index as given, although SelectedTab then reports -1.
    EXPECT_EQ(selected, std::vector<int16_t>{7});
    EXPECT_EQ(strip->SelectedTab(), -1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(tab(i).ForegroundTab());
        EXPECT_EQ(geometryTwips(tab(i)).width, 1200);
    }
    // The gap line keeps its last place and is only hidden, so X1 has no meaning while Visible is
    // false.
    EXPECT_EQ(strip->lineBlank().X1, 31);
    EXPECT_FALSE(strip->lineBlank().Visible);
    EXPECT_EQ(geometryTwips(*strip).height, 435);
}

TEST_F(TabStripTest, SelectingBeforeShowRaisesAndShowPutsThatTabInFront) {
    strip->setTabs(3);
    strip->setSelectedTab(1);
    EXPECT_EQ(selected, std::vector<int16_t>{1});
    strip->Show();
    // Show applies the stored selection without announcing it a second time.
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(strip->SelectedTab(), 1);
    EXPECT_EQ(geometryTwips(tab(1)).left, 1260);
}

TEST_F(TabStripTest, RebuildingKeepsTabZeroAndTheCaptionsOfTheTabsThatRemain) {
    // Tab zero exists from the start with its own caption; loaded tabs are named by index plus
    // one.
    strip->setTabs(3);
    EXPECT_EQ(strip->Caption(0), "Tab n");
    EXPECT_EQ(strip->Caption(1), "Tab 2");
    EXPECT_EQ(strip->Caption(2), "Tab 3");
    EXPECT_FALSE(tab(1).isVisible()) << "loaded tabs wait for Show";

    setUpAsMainWindow();
    strip->setTabs(3);
    // Tabs are removed from the end, so the first three keep their captions and index 3 raises
    // error 340. Growing again makes new tabs with default captions, not the earlier ones.
    EXPECT_EQ(strip->TabButton().Count(), 3);
    EXPECT_EQ(strip->Caption(2), "Mosaic");
    EXPECT_EQ(testsupport::errorNumberOf([&] { strip->Caption(3); }), 340);
    strip->setTabs(5);
    EXPECT_EQ(strip->Caption(3), "Tab 4");
    EXPECT_EQ(strip->Caption(4), "Tab 5");
    // Newly loaded tabs stay hidden until Show, even in a strip that is already shown, while the
    // remaining ones stay visible.
    EXPECT_TRUE(tab(3).isHidden());
    EXPECT_TRUE(tab(2).isVisible());
    strip->Show();
    EXPECT_TRUE(tab(4).isVisible());
    EXPECT_EQ(geometryTwips(tab(4)).left, 4980);

    // Tab zero cannot be unloaded, so the count reads 0 while one button is still there.
    strip->setTabs(0);
    EXPECT_EQ(strip->Tabs(), 0);
    EXPECT_EQ(strip->TabButton().Count(), 1);
    EXPECT_TRUE(tab(0).isVisible());
    PropertyBag bag;
    strip->WriteProperties(bag);
    // The stored value is the highest index, one less than the count, so no tabs is saved as -1.
    EXPECT_EQ(bag.ReadProperty("Tabs").toInt(), -1);

    // The same count again changes nothing on screen.
    strip->setTabs(2);
    strip->setCaption(1, "Advanced");
    // Had the tabs been unloaded and loaded again, the caption would be back to "Tab 2".
    strip->setTabs(2);
    EXPECT_EQ(strip->Caption(1), "Advanced");
}

// Before Show the property reports the tab window's current height of 585 twips, but the 360 is
// remembered. Show applies it, giving a strip of 60 + 360 + 15 = 435.
TEST_F(TabStripTest, ReadingTabHeightBeforeShowGivesTheWindowsHeightButKeepsTheSetting) {
    strip->setTabHeight(360);
    EXPECT_EQ(strip->TabHeight(), 585);
    strip->Show();
    EXPECT_EQ(strip->TabHeight(), 360);
    EXPECT_EQ(geometryTwips(*strip).height, 435);
}

TEST_F(TabStripTest, FontGoesToEveryTab) {
    strip->setTabs(2);
    QFont font(QStringLiteral("Arial"), 11);
    strip->setFont(font);
    EXPECT_EQ(tab(1).Font(), font);
    // The tab has to pass the font on to its label, or the setting would read back correctly
    // without changing the text on screen.
    EXPECT_EQ(tab(1).findChild<QLabel*>("lblCaption")->font(), font);
}

TEST_F(TabStripTest, OnlyOneTabKeepsTheHoverLook) {
    setUpAsMainWindow();
    int hovers = 0;
    QObject::connect(&tab(1), &Zbtab::Hover, [&] { ++hovers; });
    moveOver(tab(1));
    // A different x makes this a real move within the same tab, which must not raise Hover again.
    moveOver(tab(1), 10);
    EXPECT_EQ(hovers, 1);
    EXPECT_TRUE(tab(1).Hovering());
    EXPECT_TRUE(frontLookShown(1)) << "a back tab under the pointer shows the front pieces";
    // The front pieces start 60 twips down, because a back tab stands 4 pixels lower than the
    // front one.
    EXPECT_EQ(geometryTwips(part(1, "fl")).top, 60);
    EXPECT_EQ(static_cast<QLabel&>(part(1, "lblCaption")).palette().color(QPalette::WindowText),
              QColor(0x24, 0x46, 0x5A));

    // The pointer is over the label, a child of the tab, and must still count as being on tab 2.
    // That also takes the hover look from tab 1.
    moveOver(part(2, "lblCaption"));
    EXPECT_TRUE(tab(2).Hovering());
    EXPECT_FALSE(tab(1).Hovering());
    EXPECT_FALSE(frontLookShown(1));

    // Two pixels down is above the tabs, which start at pixel 4, so the strip itself gets this
    // move.
    moveOver(*strip);
    EXPECT_FALSE(tab(2).Hovering());
    EXPECT_FALSE(frontLookShown(2));
    EXPECT_TRUE(frontLookShown(0)) << "the front tab keeps its look";
}

TEST_F(TabStripTest, FocusLeavingTheStripClearsTheHoverLook) {
    auto* other = new QLineEdit(host.get());
    other->move(0, 200);
    other->show();
    host->activateWindow();
    // Focus events depend on the window being active, so the test waits for that before it moves
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), testsupport::GiveUpMs));
    setUpAsMainWindow();
    tab(1).setFocus();
    moveOver(tab(2));
    ASSERT_TRUE(tab(2).Hovering());
    // The pointer has not moved, so only the loss of focus can clear the hover look here.
    other->setFocus();
    EXPECT_FALSE(tab(2).Hovering());
    EXPECT_FALSE(frontLookShown(2));
}

TEST_F(TabStripTest, EdgePicturesTakeTheBackColour) {
    setUpAsMainWindow();
    // Until a back colour is set, the design pieces show the design grey.
    EXPECT_EQ(tab(0).grab().toImage().pixel(0, 0), 0xFFECE9D8);

    const int32_t blue = colorValue(0x33, 0x66, 0x99);
    strip->setBackColor(blue);
    EXPECT_EQ(strip->BackColor(), blue);
    const QImage front = tab(0).grab().toImage(); // 84 pixels wide
    EXPECT_EQ(front.pixel(0, 0), 0xFF336699);
    // The corner pieces are mirrored: the first colour stands at pixel 3 from the left and at 83 -
    // 3 = 80 from the right.
    EXPECT_EQ(front.pixel(3, 0), 0xFFFFD8AE);
    EXPECT_EQ(front.pixel(83, 0), 0xFF336699);
    EXPECT_EQ(front.pixel(80, 0), 0xFFFFD8AE);
    EXPECT_EQ(front.pixel(40, 0), 0xFFE68B2C) << "the orange top edge stretches";
    EXPECT_EQ(front.pixel(40, 1), 0xFFFFC73C);

    const QImage back = tab(1).grab().toImage(); // stands 4 pixels lower
    // Row 2 lies above the lowered back tab and must be filled with the back colour. Its own dark
    // edge begins at row 4.
    EXPECT_EQ(back.pixel(40, 2), 0xFF336699);
    EXPECT_EQ(back.pixel(0, 4), 0xFF336699);
    EXPECT_EQ(back.pixel(0, 7), 0xFFD9D6D0);
    EXPECT_EQ(back.pixel(40, 4), 0xFF24465A) << "the dark top edge";
    EXPECT_EQ(back.pixel(8, 15), 0xFFEBE8E2) << "the back fill";

    // A second colour starts again from the white of the source pieces.
    strip->setBackColor(colorValue(0, 0x80, 0));
    // Had the blue pieces been reused, they would contain no white to replace and the corner would
    // still be blue.
    EXPECT_EQ(tab(0).grab().toImage().pixel(0, 0), 0xFF008000);
    moveOver(tab(1));
    const QImage hovered = tab(1).grab().toImage();
    EXPECT_EQ(hovered.pixel(0, 4), 0xFF008000);
    EXPECT_EQ(hovered.pixel(3, 4), 0xFFFFD8AE) << "front pieces on the back tab's place";
}

TEST_F(TabStripTest, PersistedPropertiesWaitForTheNextResize) {
    PropertyBag saved;
    strip->setTabs(4);
    strip->setTabWidth(900);
    strip->setTabHeight(360);
    strip->WriteProperties(saved);
    EXPECT_EQ(saved.names(), (std::vector<QString>{"Font", "Tabs", "TabWidth", "TabHeight"}));
    // Four tabs are stored as their highest index, 3, and reading adds the one back.
    EXPECT_EQ(saved.ReadProperty("Tabs").toInt(), 3);

    auto* other = new ZbTabStrip(host.get());
    other->show();
    other->ReadProperties(saved);
    EXPECT_EQ(other->Tabs(), 4);
    EXPECT_EQ(other->TabWidth(), 900);
    // Reading only stores the values; the three further tabs are loaded by the resize that
    // follows.
    EXPECT_EQ(other->TabButton().Count(), 1);
    other->resize(500, other->height());
    EXPECT_EQ(other->TabButton().Count(), 4);

    // A refused value is skipped.
    other->ReadProperties(PropertyBag{{"TabWidth", "wide"}, {"Font", 3}, {"Tabs", 1}});
    // A width of "wide" and a font of 3 leave the old values in place, and reading goes on: the
    // stored 1 still arrives as two tabs.
    EXPECT_EQ(other->TabWidth(), 900);
    EXPECT_EQ(other->Font().family(), QFont(QStringLiteral("Tahoma")).family());
    EXPECT_EQ(other->Tabs(), 2);
}

// Runs without the strip fixture, so it sets the twips factor and resets it itself.
TEST(Zbtab, PersistedPropertiesRoundTripWithoutPainting) {
    platform::gui::setTwipsPerPixel(15);
    Zbtab tab;
    tab.setCaption("Basic");
    tab.setForegroundTab(true);
    tab.setWidth(1500);
    PropertyBag bag;
    tab.WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"Font", "ForegroundTab", "Width", "Height", "Caption"}));

    Zbtab copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Caption(), "Basic");
    EXPECT_TRUE(copy.ForegroundTab());
    EXPECT_EQ(copy.Width(), 1500);
    // The caption property has changed but the label still shows its initial text, so a reader of
    // stored values has to paint separately.
    EXPECT_EQ(copy.findChild<QLabel*>("lblCaption")->text(), "Tab n") << "reading does not paint";
    platform::gui::setTwipsPerPixel(0);
}
