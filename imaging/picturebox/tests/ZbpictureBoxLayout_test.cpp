/*
 * Tests the layout arithmetic of the picture box on plain numbers, with no window involved:
 * scaling a picture into its box, placing frame, picture and checkbox, following a resize by the
 * host, and cutting a caption to the room it has. Most expected values are written as the sums
 * that lead to them. The caption tests pass in their own measuring function, so results do not
 * depend on a font, and check FitCaption against a simple character-by-character version. They
 * also count measurements and text lengths, because captions can be very long.
 */
#include "imaging/picturebox/ZbpictureBoxLayout.h"

#include <gtest/gtest.h>

using namespace imaging;

TEST(ScaledPictureSize, FillsTheBoxAlongOneSide) {
    struct Case {
        double width, height, maxWidth, maxHeight, expectedWidth, expectedHeight;
    };
    // In the first case the width sets the scale: 1920 / 3000 is 0.64, and 0.64 * 1000 gives 640.
    // In the fourth, fitting 200 x 100 to the width gives 3000 x 1500, which is too high for 1000,
    // so both sides shrink by a third to 2000 x 1000.
    const Case cases[] = {
        {3000, 1000, 1920, 1920, 1920, 640},                            // wide: fitted to the width
        {100, 300, 1920, 1920, 640, 1920},                              // tall: fitted to the height
        {15, 15, 1920, 1920, 1920, 1920},                               // square and tiny: enlarged
        {200, 100, 3000, 1000, 2000, 1000},                             // 3000 x 1500 first, then reduced
        {100, 200, 1000, 3000, 1000, 2000},                             // the same turned
        {0, 300, 1920, 1920, 0, 1920},                                  // one side 0: a line along the box
        {300, 0, 1920, 1920, 1920, 0},       {300, 100, 0, 1920, 0, 0}, // an empty box
    };
    for (const Case& c : cases) {
        const auto size = ScaledPictureSize(c.width, c.height, c.maxWidth, c.maxHeight);
        // The result is optional, so it has to be tested before size is dereferenced below.
        ASSERT_TRUE(size) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(size->width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(size->height, c.expectedHeight) << c.width << " x " << c.height;
    }
}

// With both sides 0 there is no ratio to scale by, so the result is empty. A single 0 side still
// gives a size, as the table above shows.
TEST(ScaledPictureSize, APictureWithoutWidthAndHeightIsNotDrawn) { EXPECT_FALSE(ScaledPictureSize(0, 0, 1920, 1920)); }

TEST(PlacePictureBox, FrameSurroundsTheBoxAndCaptionOrCheckboxAddHeight) {
    const PictureBoxMetrics metrics{.frameBorder = 30, .pictureAreaBorder = 0, .controlBorder = 60, .lineHeight = 195};
    PictureBoxContent content{.innerLeft = 30,
                              .innerTop = 30,
                              .maxWidth = 1920,
                              .maxHeight = 1920,
                              .pictureAreaWidth = 1920,
                              .pictureAreaHeight = 645,
                              .showCaption = false,
                              .selectable = false,
                              .checkboxHeight = 225};
    PictureBoxPlacement place = PlacePictureBox(content, metrics, 15);
    EXPECT_EQ(place.frameLeft, 60);
    EXPECT_EQ(place.frameTop, 60);
    EXPECT_EQ(place.frameWidth, 2040);
    EXPECT_EQ(place.frameHeight, 2040);
    EXPECT_EQ(place.pictureLeft, 120);
    // The picture area is centred in the box: (1920 - 645) / 2 is 637.5 below the box's top at
    // 120. Its width fills the box, so the left edge needs no such shift.
    EXPECT_EQ(place.pictureTop, 120 + 637.5);
    EXPECT_EQ(place.outerWidth, 2040 + 60 + 60);
    EXPECT_EQ(place.outerHeight, 2160);

    content.selectable = true;
    EXPECT_EQ(PlacePictureBox(content, metrics, 15).outerHeight, 2160 + 225);
    content.showCaption = true; // two caption lines take the checkbox's place
    // selectable is still true here, yet the 225 for the checkbox is not added: the caption's 2 *
    // 195 + 60 gives 2610 in all.
    EXPECT_EQ(PlacePictureBox(content, metrics, 15).outerHeight, 2160 + 2 * 195 + 60);
}

TEST(CheckboxLeft, ByAlignment) {
    EXPECT_EQ(CheckboxLeft(0, 0, 2100, 500, 15), 30);
    EXPECT_EQ(CheckboxLeft(1, 0, 2100, 500, 15), 2100 - 500 - 30);
    // Centring goes by a width of 240 and not by the 500 passed in: (2100 - 240) / 2 is 930.
    EXPECT_EQ(CheckboxLeft(2, 0, 2100, 500, 15), (2100 - 240) / 2);
    // With 1 as second argument the 500 counts again, and the right edge is what gets fixed: (2100
    // + 240 - 60) / 2 is 1140, less 500 gives 640.
    EXPECT_EQ(CheckboxLeft(2, 1, 2100, 500, 15), (2100 + 240 - 60) / 2 - 500);
}

TEST(HostResizedBox, FollowsTheChangeOfTheControlsSize) {
    const TwipsSize laidOut{2100, 2100};
    const TwipsSize box{1920, 1920};
    // The box grows by as much as the control did: 2400 - 2100 is 300, added to 1920.
    const TwipsSize larger = HostResizedBox({2400, 2400}, laidOut, box);
    EXPECT_EQ(larger.width, 2220);
    EXPECT_EQ(larger.height, 2220);
    const TwipsSize narrower = HostResizedBox({100, 2100}, laidOut, box);
    // 1920 + (100 - 2100) would be -80, so the width stops at 0 while the unchanged height keeps
    // its 1920.
    EXPECT_EQ(narrower.width, 0) << "never below 0";
    EXPECT_EQ(narrower.height, 1920);
    // A laid-out size of 0 x 0 means there is nothing to take a difference from, and the box keeps
    // its size instead of growing by 5000.
    const TwipsSize beforeLayout = HostResizedBox({5000, 5000}, {0, 0}, box);
    EXPECT_EQ(beforeLayout.width, 1920);
    EXPECT_EQ(beforeLayout.height, 1920);
}

namespace {

// Widths that differ by character, so that cuts land in different places.
double measured(const QString& text) {
    // The widths are whole numbers: 4 for a blank, 3 for a dot and 5 to 11 for other characters,
    // so the three dots take 9.
    double width = 0;
    for (const QChar c : text)
        width += c == QLatin1Char(' ') ? 4 : c == QLatin1Char('.') ? 3 : 5 + c.unicode() % 7;
    return width;
}

// The fitting loop one character at a time, as the caption was fitted
// before: the reference for the bisection.
QString fitOneAtATime(const QString& caption, double room) {
    if (room <= 0)
        return caption;
    QString kept = caption;
    QString current = caption;
    while (measured(current) > room) {
        // Once nothing is left to drop, the dots are returned even if they are too wide. "W" is 8
        // wide: in a room of 7 it is dropped at once, and the dots at 9 do not fit either.
        if (kept.isEmpty())
            return QStringLiteral("...");
        kept.chop(1);
        // Blanks go before the dots are added, so one step can shorten the text by several
        // characters.
        while (kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        current = kept + QStringLiteral("...");
    }
    return current;
}

} // namespace

TEST(FitCaption, KeepsTheLongestFittingBeginningWithoutTrailingBlanks) {
    const QString caption = QStringLiteral("Portrait of   a lady");
    EXPECT_EQ(FitCaption(caption, 1000, measured), caption) << "fits whole";
    EXPECT_EQ(FitCaption(caption, 0, measured), caption) << "no room: whole";
    // The room would hold the three blanks and the dots, but not the "a" that follows, so the cut
    // falls among the blanks.
    const QString cut = FitCaption(caption, measured(QStringLiteral("Portrait of   ...")), measured);
    EXPECT_EQ(cut, QStringLiteral("Portrait of...")) << "blanks before the dots go";
    EXPECT_LE(measured(cut), measured(QStringLiteral("Portrait of   ...")));
}

TEST(FitCaption, ShowsTheDotsWhenNotEvenTheyFit) {
    EXPECT_EQ(FitCaption(QStringLiteral("Caption"), 5, measured), QStringLiteral("..."));
    EXPECT_EQ(FitCaption(QStringLiteral("  "), 1, measured), QStringLiteral("..."));
}

TEST(FitCaption, GivesWhatFittingOneCharacterAtATimeGives) {
    // The captions cover blanks between letters, at the start and at the end, and a single letter.
    // As widths are whole numbers, stepping the room by 1 meets each possible cut, and the last
    // steps let the caption fit whole.
    const QString captions[] = {QStringLiteral("Sunset over the harbour"), QStringLiteral("a b c d e f g h"),
                                QStringLiteral("W"), QStringLiteral("   leading blanks"), QStringLiteral("x     ")};
    for (const QString& caption : captions)
        for (double room = 1; room <= measured(caption) + 5; room += 1)
            EXPECT_EQ(FitCaption(caption, room, measured), fitOneAtATime(caption, room))
                << caption.toStdString() << " in " << room;
}

TEST(FitCaption, NeverSplitsATwoUnitCharacter) {
    // U+1F600 takes two UTF-16 units in a QString, so a cut by units could leave half of it
    // behind. The room stays below the full width, which forces a cut in each round.
    const QString caption = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600") + "cd";
    for (double room = 1; room < measured(caption); room += 1) {
        const QString fitted = FitCaption(caption, room, measured);
        for (qsizetype i = 0; i < fitted.size(); ++i) {
            if (fitted.at(i).isHighSurrogate()) {
                EXPECT_TRUE(i + 1 < fitted.size() && fitted.at(i + 1).isLowSurrogate()) << room;
            }
        }
    }
}

TEST(FitCaption, MeasuresALongCaptionOnlyLogarithmicallyOften) {
    // A document's long item name must not cost one measurement per
    // character.
    const QString caption(20000, QLatin1Char('m'));
    int measurements = 0;
    // At 9 a letter the caption is 180000 wide, and 65 letters with the dots, 594 in all, fit into
    // 600. Halving 20000 candidates takes about 15 measurements, against some 19900 when dropping
    // one letter at a time.
    const QString fitted = FitCaption(caption, 600, [&](const QString& text) {
        ++measurements;
        return measured(text);
    });
    EXPECT_LE(measured(fitted), 600);
    EXPECT_LE(measurements, 20);
}

TEST(FitCaption, MeasuresACaptionOfAMillionCharactersOnlyInTextsAFewTimesWhatFits) {
    // A portfolio item's caption from a document may be megabytes long.
    QString caption;
    while (caption.size() < 1'000'000)
        caption += QStringLiteral("Lily pond in June, ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("  ");
    for (double room : {100.0, 600.0, 3000.0}) {
        qsizetype longest = 0;
        const QString fitted = FitCaption(caption, room, [&](const QString& text) {
            longest = std::max(longest, text.size());
            return measured(text);
        });
        // The reference gets just the first 2000 units, as it would be far too slow on the whole.
        // That is enough: at 3 or more a unit they are at least 6000 wide, twice the largest room.
        EXPECT_EQ(fitted, fitOneAtATime(caption.left(2000), room)) << room;
        EXPECT_LE(longest, static_cast<qsizetype>(room)) << room << ": at least 2 pixels a character";
    }
}
