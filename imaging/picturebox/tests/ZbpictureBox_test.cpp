/*
 * Sets properties of a picture box and checks the geometry, pixels, texts and stored properties
 * that follow from them. Box sizes go in as twips and widget sizes come out as pixels at 15 twips
 * a pixel, so an expected size is a sum of twips divided by 15 and rounded. The tests work on the
 * fixture's box and look into its picture area, caption field and checkbox to see what the layout
 * did. Refused values are checked twice over: by the error raised and by the properties staying as
 * they were.
 */
#include "PictureBoxFixture.h"

#include "platform/gui/ColorValue.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RunTimeErrors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <cmath>

using pictureboxtest::PictureBoxTest;
using pictureboxtest::twoColourPicture;
using platform::gui::colorValue;

namespace {

// The test picture is red in its left half and blue in its right half, so the seam shows how it
// was scaled.
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// The expected frame colour is asked of the running application's palette, because it differs
// between desktops and styles.
QRgb highlight() { return QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb(); }

} // namespace

// With the box 1920 x 1920 twips, a frame border of 2 pixels (30 twips) and
// no border of its own, the control is 2100 twips (140 pixels) square: one
// border width outside the frame, the frame, one border width of gap.

TEST_F(PictureBoxTest, AWidePictureFillsTheWidthAndIsCentredVertically) {
    box->setPicture(twoColourPicture(300, 100));
    EXPECT_EQ(box->size(), QSize(140, 140));
    EXPECT_TRUE(picMain().isVisible());
    EXPECT_EQ(picMain().size(), QSize(128, 43)) << "1920 x 640 twips";
    // 640 twips are 42.67 pixels, which the picture area rounds to 43; 43 * 15 then reads back as
    // 645, not 640.
    EXPECT_EQ(box->PictureWidth(), 1920);
    EXPECT_EQ(box->PictureHeight(), 645);
    // Top: 30 + 2 * 30 + (1920 - 645) / 2 = 727.5 twips, 48 pixels.
    EXPECT_EQ(picMain().pos(), QPoint(6, 48));
    const QImage& drawn = picMain().surface().image();
    // The 128 columns split evenly, 0 to 63 red and 64 to 127 blue. Pixels on both sides of the
    // seam show that scaling moved and blended nothing there.
    EXPECT_EQ(drawn.pixel(0, 0), Red);
    EXPECT_EQ(drawn.pixel(63, 42), Red);
    EXPECT_EQ(drawn.pixel(64, 0), Blue);
    EXPECT_EQ(drawn.pixel(127, 42), Blue);
}

TEST_F(PictureBoxTest, ASquarePictureFillsTheBoxHoweverSmall) {
    box->setPicture(twoColourPicture(2, 2));
    // Pictures are enlarged as well as reduced: 2 pixels grow to 1920 twips, which are 128 pixels,
    // with the seam still at column 64.
    EXPECT_EQ(picMain().size(), QSize(128, 128));
    EXPECT_EQ(picMain().pos(), QPoint(6, 6));
    EXPECT_EQ(picMain().surface().image().pixel(63, 127), Red);
    EXPECT_EQ(picMain().surface().image().pixel(64, 0), Blue);
}

TEST_F(PictureBoxTest, APictureIsFittedToTheWidthThenReducedToTheHeight) {
    box->setPicture(twoColourPicture(200, 100));
    // At the full width of 3000 the picture would be 1500 high. That exceeds 1000, so both sides
    // shrink by a third to 2000 x 1000, or 133.33 x 66.67 pixels before rounding.
    box->Resize(3000, 1000);
    EXPECT_EQ(box->MaxWidth(), 3000);
    EXPECT_EQ(picMain().size(), QSize(133, 67)) << "2000 x 1000 twips";
    // The control follows the box and not the picture: 3000 + 180 twips are 212 pixels, and 1000 +
    // 180 are 78.67, rounded to 79.
    EXPECT_EQ(box->size(), QSize(212, 79));
}

TEST_F(PictureBoxTest, ClickBorderWidensTheFrameAndRefusesValuesOutsideItsRange) {
    box->setShowClicked(true);
    box->setPictureSelected(true);
    box->setClickBorder(2);
    EXPECT_EQ(box->ClickBorder(), 2);
    // Three border widths lie on each side, so the control measures 1920 + 6 * 90 = 2460 twips, or
    // 164 pixels.
    EXPECT_EQ(box->size(), QSize(164, 164)) << "frame border 6 pixels (90 twips)";
    const QImage painted = box->grab().toImage();
    // Row 80 crosses the left side of the frame at mid height: pixels 0 to 5 lie outside it, 6 to
    // 11 are the frame itself, and the gap begins at 12.
    for (int x = 6; x < 12; ++x)
        EXPECT_EQ(painted.pixel(x, 80), highlight()) << x;
    EXPECT_EQ(painted.pixel(12, 80), qRgb(255, 255, 255));
    EXPECT_EQ(painted.pixel(5, 80), qRgb(255, 255, 255));

    // A refused border must leave the layout alone too, so the size is compared again and not just
    // the property.
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->setClickBorder(3); }), 380);
    EXPECT_EQ(box->ClickBorder(), 2);
    EXPECT_EQ(box->size(), QSize(164, 164));
}

TEST_F(PictureBoxTest, AHostResizeChangesTheBoxByTheSameAmount) {
    box->setPicture(twoColourPicture(10, 10));
    // The 20 added pixels are 300 twips, which go to the box inside: 1920 + 300 = 2220. The
    // picture area follows with 2220 / 15 = 148 pixels.
    box->resize(box->width() + 20, box->height() + 20);
    EXPECT_EQ(box->MaxWidth(), 2220);
    EXPECT_EQ(box->MaxHeight(), 2220);
    EXPECT_EQ(box->size(), QSize(160, 160)) << "the layout sets the size it computes";
    EXPECT_EQ(picMain().size(), QSize(148, 148));

    // Taking off 200 pixels means 3000 twips, more than the 2220 there are, so the width stops at
    // 0. What remains of the control is the 180 twips around the box, 12 pixels.
    box->resize(box->width() - 200, box->height());
    EXPECT_EQ(box->MaxWidth(), 0) << "never below 0";
    EXPECT_EQ(box->MaxHeight(), 2220);
    EXPECT_EQ(box->size(), QSize(12, 160));
}

TEST_F(PictureBoxTest, BordersOfTheControlMoveItsPartsInward) {
    box->setPicture(twoColourPicture(10, 10));
    box->setBorderStyle(1); // 3-D: two pixels a side
    box->Refresh();
    // Two pixels on each side turn 140 into 144 and push the picture area from 6 to 8.
    EXPECT_EQ(box->size(), QSize(144, 144));
    EXPECT_EQ(picMain().pos(), QPoint(8, 8));
    box->setAppearance(0); // flat: one pixel
    box->Refresh();
    // The flat border takes one pixel on each side, so 140 becomes 142.
    EXPECT_EQ(box->size(), QSize(142, 142));
}

namespace {

// The caption fitted as the control fitted it one character at a time,
// with widths from the font in use.
QString fittedReference(const QString& caption, const QFont& font, double room) {
    const QFontMetricsF metrics(font);
    // Widths are turned into twips here, because the room is given in twips.
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text) * 15; };
    QString kept = caption;
    QString current = caption;
    // The first measurement is of the whole caption without dots; after that the dots are part of
    // what must fit. Once nothing is left to drop the loop ends, and the bare dots are returned
    // even if they are too wide.
    while (width(current) > room && !kept.isEmpty()) {
        kept.chop(1);
        // Blanks in front of the cut go as well: dropping the "t" of "Sunset over t" leaves
        // "Sunset over", so the dots follow the word directly.
        while (kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        current = kept + QStringLiteral("...");
    }
    return current;
}

} // namespace

TEST_F(PictureBoxTest, ALongCaptionShowsItsLongestFittingBeginning) {
    box->setShowCaption(true);
    const QString caption = QStringLiteral("Sunset over the harbour with the boats coming home");
    box->setCaption(caption.toStdString());
    // The room is the inner width less 8 pixels: 2100 - 120 twips.
    EXPECT_EQ(txtCaption().text(), fittedReference(caption, box->Font(), 1980));
    EXPECT_TRUE(txtCaption().text().endsWith(QStringLiteral("...")));
    EXPECT_EQ(box->Caption(), caption.toStdString()) << "the caption itself stays whole";

    // A room that ends just after "over ": the blank goes.
    // (The control keeps whole pixels, so the room is a whole number of them.)
    const double room = 15 * std::ceil(QFontMetricsF(box->Font()).horizontalAdvance(QStringLiteral("Sunset over...")));
    // The layout adds 180 twips around the box and the caption gives up 120 of them, so a box of
    // room - 60 leaves exactly the room wanted.
    box->Resize(static_cast<float>(room - 60), 1920); // the room is the box's width + 60 twips
    EXPECT_EQ(txtCaption().text(), QStringLiteral("Sunset over..."));

    // A caption that fits is shown without dots, and an empty one clears the field instead of
    // leaving the earlier text.
    box->setCaption("Sky");
    EXPECT_EQ(txtCaption().text(), QStringLiteral("Sky"));
    box->setCaption("");
    EXPECT_EQ(txtCaption().text(), QString());
}

TEST_F(PictureBoxTest, ACaptionWithoutRoomEvenForTheDotsShowsTheDots) {
    box->setShowCaption(true);
    box->Resize(0, 0); // 60 twips of room: 4 pixels
    box->setCaption("Anything");
    EXPECT_EQ(txtCaption().text(), QStringLiteral("..."));
}

TEST_F(PictureBoxTest, CaptionAndCheckboxGoBelowTheFrame) {
    box->setShowCaption(true);
    // A caption line is as high as "Ag" in the caption font, in whole twips.
    const double lineTwips = std::nearbyint(QFontMetricsF(box->Font()).height() * 15);
    // The control grows by two caption lines and 60 twips, although the caption field checked next
    // is one line high.
    EXPECT_EQ(box->height(), std::nearbyint((2100 + 2 * lineTwips + 60) / 15));
    // The field starts at 139, so it shares the last pixel row of the 140 that the frame part
    // takes up.
    EXPECT_EQ(txtCaption().geometry(), QRect(0, 139, 140, static_cast<int>(std::nearbyint(lineTwips / 15))));

    box->setShowCaption(false);
    box->setSelectable(true);
    // With the caption hidden its lines are given back, and the 15 pixel high checkbox alone is
    // added to the 140.
    EXPECT_EQ(box->height(), 155);
    EXPECT_FALSE(txtCaption().isVisible());
    EXPECT_TRUE(chkSelect().isVisible());
    EXPECT_EQ(chkSelect().geometry(), QRect(2, 140, 16, 15)) << "left, at the bottom";
    // Alignment 1 moves the box to the right edge, keeping the same 2 pixels of distance: 140 - 16
    // - 2 = 122.
    box->setSelectAlignment(1);
    EXPECT_EQ(chkSelect().x(), 140 - 16 - 2);
    // A text widens the checkbox from 16 pixels to 20 plus the width of the text in the checkbox's
    // own font.
    box->setSelectCaption("Pick");
    const QFontMetricsF metrics(chkSelect().font());
    EXPECT_EQ(chkSelect().width(), static_cast<int>(std::nearbyint(20 + metrics.horizontalAdvance("Pick"))));
}

TEST_F(PictureBoxTest, FreePictureKeepsThePaintingUntilTheNextDrawing) {
    box->setPicture(twoColourPicture(30, 30));
    box->FreePicture();
    EXPECT_TRUE(box->Picture().isEmpty());
    EXPECT_TRUE(picMain().isVisible());
    EXPECT_EQ(picMain().surface().image().pixel(0, 0), Red);

    // Writing the colour makes the box draw again; that drawing finds no picture and hides the
    // picture area.
    box->setBackColor(colorValue(0, 128, 0));
    EXPECT_FALSE(picMain().isVisible());
}

TEST_F(PictureBoxTest, ValuesOutsideTheirRangeAreRefusedAndChangeNothing) {
    // MousePointer 16 falls into a gap rather than past the end of the range, since 99 is accepted
    // in the next test.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"SelectAlignment 3", [&] { box->setSelectAlignment(3); }},
        {"SelectCaptionAlignment 2", [&] { box->setSelectCaptionAlignment(2); }},
        {"Resize -1", [&] { box->Resize(-1, 100); }},
        {"Appearance 2", [&] { box->setAppearance(2); }},
        {"BorderStyle -1", [&] { box->setBorderStyle(-1); }},
        {"MaxCaptionLength -1", [&] { box->setMaxCaptionLength(-1); }},
        {"Selected 3", [&] { box->setSelected(3); }},
        {"MousePointer 16", [&] { box->setMousePointer(16); }},
    };
    // After each write all eight properties are compared, so a refused value that changed a
    // different property is noticed too, and the message names the write that did it.
    for (const auto& [name, write] : writes) {
        EXPECT_EQ(testsupport::errorNumberOf(write), 380) << name;
        EXPECT_EQ(box->SelectAlignment(), 0) << name;
        EXPECT_EQ(box->SelectCaptionAlignment(), 0) << name;
        EXPECT_EQ(box->MaxWidth(), 1920) << name;
        EXPECT_EQ(box->Appearance(), 1) << name;
        EXPECT_EQ(box->BorderStyle(), 0) << name;
        EXPECT_EQ(box->MaxCaptionLength(), 0) << name;
        EXPECT_EQ(box->Selected(), 0) << name;
        EXPECT_EQ(box->MousePointer(), 0) << name;
    }
}

TEST_F(PictureBoxTest, MousePointerSetsThePictureAreasCursor) {
    box->setMousePointer(11);
    EXPECT_EQ(picMain().cursor().shape(), Qt::WaitCursor);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    box->setMouseIcon(platform::gui::Picture(icon));
    // Pointer 99 takes its shape from MouseIcon, which is why the icon is set first.
    box->setMousePointer(99);
    EXPECT_EQ(picMain().cursor().shape(), Qt::BitmapCursor);
    // Pointer 0 removes the cursor rather than setting an arrow, so the picture area takes over
    // its parent's cursor again.
    box->setMousePointer(0);
    EXPECT_FALSE(picMain().testAttribute(Qt::WA_SetCursor));
}

TEST_F(PictureBoxTest, ColourConversionsUseTheColourTable) {
    EXPECT_EQ(box->HEXtoName("#FF0000"), "red");
    EXPECT_EQ(box->NameToRGB("blue"), colorValue(0, 0, 255));
    // The three parts differ, so a result of 2 can come from the green one alone.
    EXPECT_EQ(box->RGBgreen(colorValue(1, 2, 3)), 2);
}

TEST_F(PictureBoxTest, PersistedPropertiesAreWrittenInOrderAndReadBack) {
    box->setPicture(twoColourPicture(10, 20)); // 960 x 1920 twips shown
    box->setQuality(90);
    box->setAppearance(0);
    box->setBackColor(colorValue(10, 20, 30));
    box->setForeColor(colorValue(200, 0, 0));
    box->setBorderStyle(1);
    box->setClickBorder(1);
    box->setCaption("Item");
    box->setShowCaption(true);
    box->setEnabled(false);
    box->setEditable(true);
    box->setShowClicked(true);
    box->setDeleteable(true);
    box->setMaxCaptionLength(20);
    box->setSelectable(true);
    box->setSelected(1);
    // 0 has to be set for this key to matter: reading assumes 2 where it is missing, so 0 is
    // written out and must come back as 0.
    box->setSelectAlignment(0);
    box->setSelectCaption("Pick");
    box->setSelectCaptionAlignment(1);
    box->setCompressionType(2);
    box->setMaxWidth(3000);
    box->setMaxWidth(1920);

    platform::gui::PropertyBag bag;
    box->WriteProperties(bag);
    // The order of writing counts here as well as the selection. PictureWidth is present because
    // the narrow picture made it 960, while the height is still 1920.
    const std::vector<QString> expected = {
        "Font",          "Quality",      "Appearance",       "BackColor", "ForeColor",  "BorderStyle",
        "ClickBorder",   "Caption",      "ShowCaption",      "Enabled",   "Editable",   "ShowClicked",
        "Deleteable",    "PictureWidth", "MaxCaptionLength", "Selected",  "Selectable", "SelectAlignment",
        "SelectCaption", "Picture",      "CompressionType"};
    EXPECT_EQ(bag.names(), expected) << "no PictureHeight (its default), no SelectCaptionAlignment";

    ZbpictureBox copy(host.get(), core::ImageServer(server));
    // A width unlike the saved box's 1920 shows afterwards whether reading touched MaxWidth.
    copy.setMaxWidth(2500);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Font(), box->Font());
    EXPECT_EQ(copy.Quality(), 90);
    EXPECT_EQ(copy.Appearance(), 0);
    EXPECT_EQ(copy.BackColor(), colorValue(10, 20, 30));
    EXPECT_EQ(copy.ForeColor(), colorValue(200, 0, 0));
    EXPECT_EQ(copy.BorderStyle(), 1);
    EXPECT_EQ(copy.ClickBorder(), 1);
    EXPECT_EQ(copy.Caption(), "Item");
    EXPECT_TRUE(copy.ShowCaption());
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_TRUE(copy.Editable());
    EXPECT_TRUE(copy.ShowClicked());
    EXPECT_TRUE(copy.Deleteable());
    EXPECT_EQ(copy.MaxCaptionLength(), 20);
    EXPECT_TRUE(copy.Selectable());
    EXPECT_EQ(copy.Selected(), 1);
    EXPECT_EQ(copy.SelectAlignment(), 0);
    EXPECT_EQ(copy.SelectCaption(), "Pick");
    EXPECT_EQ(copy.SelectCaptionAlignment(), 0) << "never stored";
    EXPECT_EQ(copy.Picture().image(), box->Picture().image());
    EXPECT_EQ(copy.CompressionType(), 2);
    EXPECT_EQ(copy.MaxWidth(), 2500) << "not persisted";
    EXPECT_EQ(copy.PictureWidth(), 960);
}

TEST_F(PictureBoxTest, ReadingSkipsARefusedValueAndTakesMissingOnesAsZero) {
    platform::gui::PropertyBag bag{{"ClickBorder", 7}, {"Caption", "Kept"}, {"Quality", 40}};
    // Starting from 1 tells a skipped value apart from a missing one, which would read as 0.
    box->setClickBorder(1);
    box->ReadProperties(bag);
    EXPECT_EQ(box->ClickBorder(), 1) << "refused, skipped";
    EXPECT_EQ(box->Caption(), "Kept") << "later keys still read";
    EXPECT_EQ(box->Quality(), 40);
    EXPECT_EQ(box->BackColor(), 0) << "missing: 0";
    EXPECT_EQ(box->ForeColor(), 0);
    // The default used in reading is 2, although the fixture's box starts with 0.
    EXPECT_EQ(box->SelectAlignment(), 2) << "its default";
    EXPECT_TRUE(box->isEnabled());

    const QFont font = box->Font();
    // With nothing stored, Quality and ClickBorder both read as 0. Quality refuses it and keeps
    // 40, while ClickBorder accepts it and falls from 1 to 0.
    box->ReadProperties({});
    EXPECT_EQ(box->Quality(), 40) << "0 is refused";
    EXPECT_EQ(box->Font(), font) << "the font stays";
    EXPECT_EQ(box->ClickBorder(), 0);
}

TEST_F(PictureBoxTest, AShownCaptionKeepsItsTextUnscrolled) {
    // Scrolling a shown caption walks every box beside it: on a page of
    // thousands of boxes, showing their captions must scroll none of them.
    box->setCaption("Harbour");
    box->setShowCaption(true);
    // Waiting events are handled first, so a scroll that was queued when the field appeared would
    // already show in the scroll bars.
    QApplication::processEvents();
    ASSERT_TRUE(txtCaption().isVisible());
    EXPECT_EQ(txtCaption().verticalScrollBar()->value(), 0);
    EXPECT_EQ(txtCaption().horizontalScrollBar()->value(), 0);
}
