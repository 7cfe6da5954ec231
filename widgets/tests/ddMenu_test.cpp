/*
 * Exercises a drop-down panel of menu rows: where the rows stand, how captions and icons are
 * drawn, and which mouse events come out. Except for the plain layout, colour and caption checks,
 * tests run on a fixture that shows the panel in a host window and gives it a recording image
 * server whose answer a test can change. They set rows by index, move and click a simulated mouse,
 * then compare geometry in twips, rendered pixels and the indexes ItemClick reported. The twip
 * figures rest on the scale of 15 twips per pixel that SetUp sets before it builds any widget.
 */
#include "widgets/ddMenu.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/RunTimeErrors.h"
#include "widgets/ColorScheme.h"
#include "widgets/ddMenuCaptions.h"
#include "widgets/ddMenuLayout.h"

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using platform::gui::colorValue;
using platform::gui::geometryTwips;
using platform::gui::Picture;
using testsupport::imageBytes;
using testsupport::RecordingImageServer;
using testsupport::solidImage;

namespace {

constexpr int32_t face = colorValue(0xEE, 0xEE, 0xEE);
constexpr int32_t active = colorValue(0xC0, 0xD0, 0xFF);

// A 4 by 4 icon on a white background with a red middle and one #FEFEFE pixel.
Picture icon() {
    QImage image = solidImage(4, 4, qRgb(255, 255, 255));
    image.setPixel(1, 1, qRgb(255, 0, 0));
    // One step away from white in each channel, to show that only exact white is replaced by the
    // face colour.
    image.setPixel(2, 2, qRgb(0xFE, 0xFE, 0xFE));
    return Picture(image);
}

class DropDownTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        menu = new ddMenu(host.get(), core::ImageServer(server));
        menu->setBackColor(face);
        menu->setActiveColor(active);
        // ItemClick passes its index by reference, so the handler stores a copy. The connection
        // ends with the menu, which TearDown destroys while clicks still exists.
        QObject::connect(menu, &ddMenu::ItemClick, [this](int16_t& index) { clicks.push_back(index); });
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), testsupport::GiveUpMs));
        // Parks the pointer near the far corner, so that a test's first move onto a row is a real
        // change.
        QTest::mouseMove(host.get(), QPoint(390, 290));
    }
    void TearDown() override {
        // The host deletes the menu with it, so no widget of the test lives through the change of
        // scale on the next line.
        host.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    ddMenuItem& row(int index) { return menu->ddMenuItem1()(index); }
    // The result of findChild is dereferenced unchecked, so the name must belong to a QLabel
    // inside the row.
    QLabel& part(int index, const char* name) { return *row(index).findChild<QLabel*>(name); }
    QImage iconShown(int index) {
        // RGB32 pixels read back with an alpha of 0xFF, which lets tests compare them with
        // literals such as 0xFFEEEEEE.
        return part(index, "picIcon").pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Lists every existing row in index order, so one comparison shows both a missing highlight
    // and one left behind.
    std::vector<int32_t> hiColors() {
        std::vector<int32_t> colours;
        for (int index : menu->ddMenuItem1().Indexes())
            colours.push_back(row(index).HiColor());
        return colours;
    }

    // Answers with an error unless a test replaces it, which sends the grey icon down the local
    // path. The fixture keeps its share so that tests can read the calls and change the answer.
    std::shared_ptr<RecordingImageServer> server =
        std::make_shared<RecordingImageServer>("|_error_|Method imh15 is not implemented");
    std::unique_ptr<QWidget> host;
    ddMenu* menu = nullptr;
    std::vector<int16_t> clicks;
};

} // namespace

TEST(DropDownLayout, RowsFollowAtTheirHeightPlusFivePixels) {
    // Only row 0 uses the given top of 30. Row k after it stands at k times the pitch, without
    // adding 30: at 15 twips per pixel the pitch is 360 + 5 * 15 = 435, so the first step is 405
    // and the later ones 435. At 12 it is 360 + 60 = 420.
    EXPECT_EQ(widgets::RowTops(5, 30, 360, 15), (std::vector<double>{30, 435, 870, 1305, 1740}));
    EXPECT_EQ(widgets::RowTops(2, 30, 360, 12), (std::vector<double>{30, 420}));
    EXPECT_TRUE(widgets::RowTops(0, 30, 360, 15).empty());
}

TEST_F(DropDownTest, FiveRowsStackOnAFaceWithATwoPixelShadow) {
    menu->setItems(5);
    const double tops[] = {30, 435, 870, 1305, 1740};
    for (int k = 0; k < 5; ++k) {
        const auto place = geometryTwips(row(k));
        EXPECT_EQ((std::array{place.left, place.top, place.width, place.height}),
                  (std::array{60.0, tops[k], 2160.0, 360.0}))
            << k;
        EXPECT_TRUE(row(k).isVisible());
        EXPECT_EQ(row(k).BackColor(), face);
    }
    const auto back = geometryTwips(*menu->findChild<QWidget*>("shpBack"));
    const auto shadow = geometryTwips(*menu->findChild<QWidget*>("shpShadow"));
    // The last row ends at 1740 + 360 = 2100. The face goes 30 twips (2 pixels) further and the
    // shadow another 30, which gives 2130 and 2160; the panel is as large as its shadow.
    EXPECT_EQ((std::array{back.left, back.top, back.width, back.height}), (std::array{0.0, 0.0, 2250.0, 2130.0}));
    EXPECT_EQ((std::array{shadow.width, shadow.height}), (std::array{2280.0, 2160.0}));
    EXPECT_EQ(geometryTwips(*menu).width, 2280);
    EXPECT_EQ(geometryTwips(*menu).height, 2160) << "row 4's bottom + 4 pixels";

    // A row keeps its size whatever a container gives it.
    row(2).resize(50, 90);
    // 2160 by 360 twips at 15 twips per pixel.
    EXPECT_EQ(row(2).size(), QSize(144, 24));

    menu->setShadowColor(colorValue(0x40, 0x40, 0x40));
    const QImage shown = menu->grab().toImage();
    // The face is 2250 / 15 = 150 pixels wide and the panel 152, so column 151 shows the shadow.
    // Column 1 lies on the face, left of the rows, which start at pixel 4.
    EXPECT_EQ(shown.pixel(151, 100), 0xFF404040);
    EXPECT_EQ(shown.pixel(1, 100), 0xFFEEEEEE);
}

TEST_F(DropDownTest, SmallerCountsKeepExactlyTheRowsAskedFor) {
    menu->setItems(5);
    menu->setItemCaption(0, "First");
    menu->setItems(1);
    EXPECT_EQ(menu->ddMenuItem1().Count(), 1);
    EXPECT_TRUE(row(0).isVisible());
    EXPECT_EQ(menu->ItemCaption(0), "First");
    EXPECT_EQ(geometryTwips(*menu).height, 30 + 360 + 60);
    // An index without a row raises error 340 instead of creating the row.
    EXPECT_EQ(testsupport::errorNumberOf([&] { menu->ItemCaption(1); }), 340);

    menu->setItems(0);
    EXPECT_EQ(menu->Items(), 0);
    // Row 0 is only hidden at a count of zero, so it can still be reached by index, while the
    // panel shrinks to its margins.
    EXPECT_FALSE(row(0).isVisible());
    EXPECT_EQ(geometryTwips(*menu).height, 30 + 60);

    menu->setItems(2);
    EXPECT_TRUE(row(0).isVisible());
    EXPECT_TRUE(row(1).isVisible());
    // Row 1 was removed by the smaller count, so it comes back with the caption of a fresh row.
    EXPECT_EQ(menu->ItemCaption(1), "Item n");
}

TEST_F(DropDownTest, CaptionsShowOneBlankBeforeTheTrimmedText) {
    menu->setItems(4);
    menu->setItemCaption(3, "  Small grid ");
    EXPECT_EQ(part(3, "lblItem").text(), " Small grid");
    // The getter gives the text without the blank that the label shows before it.
    EXPECT_EQ(menu->ItemCaption(3), "Small grid");
    EXPECT_EQ(testsupport::errorNumberOf([&] { menu->setItemCaption(4, "x"); }), 340);
    EXPECT_EQ(testsupport::errorNumberOf([&] { menu->setItemDisabled(-1, true); }), 340);
}

TEST_F(DropDownTest, IconsStandOnTheFaceAndDisabledIconsTurnGrey) {
    menu->setItems(2);
    const Picture picture = icon();
    menu->setItemIcon(0, picture);
    // The getter returns the picture as it was set, not the recoloured copy on the label.
    EXPECT_EQ(menu->ItemIcon(0).image(), picture.image());
    QImage shown = iconShown(0);
    ASSERT_EQ(shown.size(), QSize(4, 4));
    EXPECT_EQ(shown.pixel(0, 0), 0xFFEEEEEE) << "white takes the face colour";
    EXPECT_EQ(shown.pixel(1, 1), 0xFFFF0000);
    EXPECT_EQ(shown.pixel(2, 2), 0xFFFEFEFE);
    EXPECT_EQ(geometryTwips(part(0, "picIcon")).left, 30);

    // The server cannot make grey copies yet: the copy is made locally, of the
    // icon as drawn (its former white in the face colour).
    menu->setItemDisabled(0, true);
    EXPECT_TRUE(menu->ItemDisabled(0));
    EXPECT_EQ(server->methods(), std::vector<std::string>{"imh15"});
    shown = iconShown(0);
    EXPECT_EQ(shown.pixel(0, 0), 0xFFEEEEEE);
    // 0x4C is 76, the rounded 0.299 * 255: red's share in the usual grey weighting. The face
    // colour is grey already and stays as it is.
    EXPECT_EQ(shown.pixel(1, 1), 0xFF4C4C4C);
    EXPECT_EQ(part(0, "lblItem").palette().color(QPalette::WindowText),
              platform::gui::toQColor(static_cast<int32_t>(0x80000011u)));

    // A server's grey copy is shown as it comes.
    server->otherwise = imageBytes("PNG", 4, 4, qRgb(0x70, 0x70, 0x70));
    // The row is already disabled, yet setting the same value again redraws the icon and asks the
    // server once more.
    menu->setItemDisabled(0, true);
    EXPECT_EQ(iconShown(0).pixel(1, 1), 0xFF707070);
    const Picture sent = Picture::fromFileBytes(server->calls.back().text(1));
    EXPECT_EQ(sent.image().pixel(0, 0), 0xFFEEEEEE) << "the server gets the icon as drawn";

    menu->setItemDisabled(0, false);
    EXPECT_EQ(iconShown(0).pixel(1, 1), 0xFFFF0000);

    // An icon keeps the colour it was drawn with until it is drawn again.
    menu->setBackColor(colorValue(0x10, 0x20, 0x30));
    EXPECT_EQ(iconShown(0).pixel(0, 0), 0xFFEEEEEE);
    // Again an unchanged value, used here to have the icon redrawn on the new back colour.
    menu->setItemDisabled(0, false);
    EXPECT_EQ(iconShown(0).pixel(0, 0), 0xFF102030);

    // Without an icon the box is an empty square of the back colour.
    menu->setItemDisabled(1, true);
    EXPECT_EQ(iconShown(1).pixel(3, 3), 0xFF102030);
}

// Relative luminance of a colour on a screen (sRGB), 0 for black to 1 for white.
double luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // Undoes the sRGB curve: a straight line for very dark channels and a power above it. For
        // 0xEE, c is 0.933 and the result about 0.855.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and equal
    // colours give 1. The 0.05 keeps the divisor above zero for black: #EEEEEE against black is
    // 0.905 / 0.05, about 18.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(DropDownTest, ADisabledCaptionIsReadableOnTheFaceOfEveryColourScheme) {
    menu->setItems(2);
    menu->setItemCaption(0, "Medium thumbnails");
    menu->setItemDisabled(0, true);
    menu->show();
    for (size_t scheme = 0; scheme < ColorSchemeTable.size(); ++scheme) {
        const std::string_view faceName = ColorSchemeTable[scheme][4]; // the panel's face
        const QColor faceColour = QColor::fromString(faceName);
        menu->setBackColor(colorValue(faceColour.red(), faceColour.green(), faceColour.blue()));
        const QImage caption = part(0, "lblItem").grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The corner must already show the new face, or the contrast below would be measured
        // against the wrong background.
        ASSERT_EQ(caption.pixel(0, 0), faceColour.rgb()) << faceName;
        // The text's own colour: the rendered pixel that stands out most.
        double best = 1;
        // Smoothed edges blend the text with the face and stand out less than the full text
        // colour, hence the maximum over all pixels. A caption that cannot be seen stays at 1 and
        // fails the limit of 2.5.
        for (int y = 0; y < caption.height(); ++y)
            for (int x = 0; x < caption.width(); ++x)
                best = std::max(best, contrast(caption.pixel(x, y), faceColour.rgb()));
        EXPECT_GE(best, 2.5) << ColorSchemeNames[scheme] << " on " << faceName;
    }
}

TEST_F(DropDownTest, TheRowUnderThePointerIsHighlightedAndAClickReportsIt) {
    menu->setItems(3);
    menu->show();
    QTest::mouseMove(&part(1, "lblItem"), QPoint(30, 5));
    EXPECT_EQ(hiColors(), (std::vector<int32_t>{face, active, face}));
    QTest::mouseMove(&part(2, "picIcon"), QPoint(2, 2));
    EXPECT_EQ(hiColors(), (std::vector<int32_t>{face, face, active}));
    QTest::mouseMove(&row(0), QPoint(140, 22));
    EXPECT_EQ(hiColors(), (std::vector<int32_t>{active, face, face}));

    // Over the face, outside the rows, the highlight goes.
    QTest::mouseMove(menu, QPoint(1, 1));
    EXPECT_EQ(hiColors(), (std::vector<int32_t>{face, face, face}));

    QTest::mouseMove(&part(2, "lblItem"), QPoint(30, 5));
    QTest::mouseClick(&part(2, "lblItem"), Qt::LeftButton, {}, QPoint(30, 5));
    QTest::mouseClick(&row(0), Qt::LeftButton, {}, QPoint(140, 22));
    EXPECT_EQ(clicks, (std::vector<int16_t>{2, 0}));
    // A click also removes the highlight, although the pointer has not left the row.
    EXPECT_EQ(hiColors(), (std::vector<int32_t>{face, face, face}));
    EXPECT_TRUE(menu->isVisible()) << "the host hides the panel";
}

TEST_F(DropDownTest, ADisabledRowRaisesNothing) {
    menu->setItems(3);
    menu->setItemIcon(1, icon());
    menu->setItemDisabled(1, true);
    int moves = 0;
    QObject::connect(&row(1), &ddMenuItem::MouseMove, [&](int16_t&, int16_t&, float&, float&) { ++moves; });
    // Row 0 is highlighted first, so the last check can tell a highlight left alone from one that
    // was cleared.
    QTest::mouseMove(&part(0, "lblItem"), QPoint(30, 5));
    ASSERT_EQ(hiColors(), (std::vector<int32_t>{active, face, face}));

    // The label, the icon and the row itself each receive the mouse separately, so each must keep
    // quiet. The casts give the list one common element type.
    for (QWidget* target : {static_cast<QWidget*>(&part(1, "lblItem")), static_cast<QWidget*>(&part(1, "picIcon")),
                            static_cast<QWidget*>(&row(1))}) {
        QTest::mouseMove(target, QPoint(2, 3));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 3));
    }
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(hiColors(), (std::vector<int32_t>{active, face, face})) << "the highlight stays where it was";
}

TEST_F(DropDownTest, RowEventsCarryTheirPartsCoordinatesInTwips) {
    menu->setItems(1);
    std::vector<std::array<float, 2>> positions;
    // Starts at -1 so that the 0 expected below proves the handler ran and saw no button.
    int16_t buttons = -1;
    QObject::connect(&row(0), &ddMenuItem::MouseMove, [&](int16_t& button, int16_t&, float& x, float& y) {
        positions.push_back({x, y});
        buttons = button;
    });
    QTest::mouseMove(&part(0, "lblItem"), QPoint(10, 4));
    QTest::mouseMove(&row(0), QPoint(130, 22));
    // Each position is relative to the part under the pointer, so the label's offset in the row is
    // not added: (10, 4) becomes (150, 60), and (130, 22) on the row becomes (1950, 330).
    EXPECT_EQ(positions, (std::vector<std::array<float, 2>>{{150, 60}, {1950, 330}}));
    EXPECT_EQ(buttons, 0);
}

TEST_F(DropDownTest, HiColorIsTheCaptionsBackgroundNotTheRows) {
    menu->setItems(1);
    row(0).setHiColor(active);
    EXPECT_EQ(row(0).HiColor(), active);
    EXPECT_EQ(row(0).BackColor(), face);
    EXPECT_EQ(part(0, "lblItem").palette().color(QPalette::Window), platform::gui::toQColor(active));
    // The back colour is face already, but setting it again still takes the caption's highlight
    // away. Code that wants both colours must therefore set HiColor last.
    row(0).setBackColor(face);
    EXPECT_EQ(row(0).HiColor(), face);
}

TEST(DropDownCaptions, TheSendToTargetsAreSpelledAsThePagesAre) {
    EXPECT_EQ(ddMenuCaptions::ddMenuMove[2], "Send to Mosaic");
}
