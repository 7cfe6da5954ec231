// The design as pattern text and as a picture, both ways.
#include "core/model/DesignContainer.h"
#include "grid/model/tests/GridDesignFixture.h"
#include "platform/RunTimeError.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/TempDir.h"

#include <QPainter>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

namespace {

// Every cell of the design as a colour number, row by row.
std::vector<int32_t> allCells(const GridDesign& design) {
    // Cell (x, y) lands at index y * GridWidth() + x, so two lists can be compared cell for cell
    // only when the designs have the same width.
    std::vector<int32_t> colors;
    for (int y = 0; y < design.GridHeight(); ++y)
        for (int x = 0; x < design.GridWidth(); ++x)
            colors.push_back(design.Design().point(x, y));
    return colors;
}

// A picture of two colours side by side or one over the other.
platform::gui::Picture halves(int width, int height, bool sideBySide, QColor first, QColor second) {
    QImage image(width, height, QImage::Format_RGB32);
    // The second colour fills the whole picture and the first is painted over its half. With an
    // odd size the halving rounds down, so the second colour gets the extra column or row.
    image.fill(second);
    QPainter painter(&image);
    painter.fillRect(sideBySide ? QRect(0, 0, width / 2, height) : QRect(0, 0, width, height / 2), first);
    // Painting has to be finished before the image is handed on, as the painter still refers to
    // it.
    painter.end();
    return platform::gui::Picture(image);
}

} // namespace

TEST_F(GridDesignTest, PatternTextRoundTripsKeepCellsAndKeptLines) {
    shown();
    // Splatter, the empty line and the line without an equals sign are neither size nor rows, so
    // they are expected back as kept lines. The last one has no line end here but gains one when
    // kept.
    load("Width=3\r\nHeight=2\r\nRow1=red,blue,#123456\r\nRow2=white,black,green\r\nSplatter=4\r\n\r\nno equals");
    const std::vector<int32_t> cellsBefore = allCells(model());
    const std::string keptBefore = model().KeptLines();
    EXPECT_EQ(keptBefore, "Splatter=4\r\n\r\nno equals\r\n");
    // Each round loads what the last one wrote, so a small drift, such as one more line end per
    // pass, would add up and show.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        load(model().Pattern());
        EXPECT_EQ(allCells(model()), cellsBefore);
        EXPECT_EQ(model().KeptLines(), keptBefore);
    }
    // Colours come back as hex text however they were given: the name green is written as #008000,
    // not #00FF00.
    EXPECT_EQ(plainPattern(), "Width=3\r\nHeight=2\r\nRow1=#FF0000,#0000FF,#123456\r\nRow2=#FFFFFF,#000000,#008000"
                              "\r\nSplatter=4\r\n\r\nno equals\r\n");
}

TEST_F(GridDesignTest, APlainThreeLinePatternReadsBackPackedWithOneLineEnd) {
    shown();
    load("Width=2\r\nHeight=1\r\nRow1=red,blue");
    EXPECT_EQ(model().GridWidth(), 2);
    EXPECT_EQ(model().GridHeight(), 1);
    EXPECT_EQ(model().KeptLines(), "");
    const std::string packed = model().Pattern();
    EXPECT_EQ(packed.substr(0, 8), "VJdes1.0");
    EXPECT_EQ(modMain::UnpackDesign(packed), "Width=2\r\nHeight=1\r\nRow1=#FF0000,#0000FF\r\n");
    EXPECT_EQ(model().CurrentTool(), GridDesign::PenTool);
    // Loading starts the history afresh, with the loaded design as its single snapshot.
    EXPECT_EQ(model().History().count(), 1u);
}

TEST_F(GridDesignTest, KeysAreFoundWhateverTheirCaseAndKeptLinesComeFromThePlainText) {
    shown();
    // Widthless and Rowan=1 are neither a size nor a row, yet they are not kept, because they
    // begin with Width and Row. Effect=Blur is the one line left over.
    const std::string text = "WIDTH=2\r\nheight=1\r\nROW1=red,blue\r\nWidthless\r\nRowan=1\r\nEffect=Blur\r\n";
    for (const std::string& given : {text, modMain::PackDesign(text)}) {
        load(given);
        EXPECT_EQ(cells(Red), std::vector<std::string>{"#."});
        EXPECT_EQ(model().KeptLines(), "Effect=Blur\r\n");
    }
}

TEST_F(GridDesignTest, PatternsWithoutADesignOfOneTo150CellsAreRefusedWithNothingChanged) {
    // A good container is packed first so that one of the cases can cut its last three characters
    // off and be refused for the damage alone.
    const std::string packedGood = modMain::PackDesign("Width=2\r\nHeight=1\r\nRow1=red,blue");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"width 0", "Width=0\r\nHeight=1\r\nRow1=red"},
        {"width 151", "Width=151\r\nHeight=1\r\nRow1=red"},
        {"no height", "Width=2\r\nRow1=red,blue"},
        {"height no number", "Width=2\r\nHeight=tall\r\nRow1=red,blue"},
        {"height 40000", "Width=2\r\nHeight=40000"},
        {"empty", ""},
        {"damaged container", packedGood.substr(0, packedGood.size() - 3)},
        {"container of nothing", modMain::PackDesign("")},
    };
    shown();
    // This design has to survive every refusal below. Its size, kept line and single snapshot all
    // differ from what a partly applied case would leave.
    load("Width=3\r\nHeight=1\r\nRow1=red,blue,green\r\nKeep=me");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = model().Pattern();
        fakes.calls.clear();
        EXPECT_FALSE(model().SetPattern(c.text));
        // The match is exact, so a refused pattern may raise its error report but no announcement
        // of a changed design.
        EXPECT_THAT(fakes.calls, ElementsAre("ReportError 30"));
        EXPECT_EQ(model().Pattern(), before);
        EXPECT_EQ(model().KeptLines(), "Keep=me\r\n");
        EXPECT_EQ(model().History().count(), 1u);
        EXPECT_EQ(model().GridWidth(), 3);
    }
}

TEST_F(GridDesignTest, MissingOrShortRowsLeaveWhiteCells) {
    shown();
    // The design is red all over before the second load, so a cell left over from it would show up
    // as neither blue nor white.
    load("Width=3\r\nHeight=3\r\nRow1=red,red,red\r\nRow2=red,red,red\r\nRow3=red,red,red");
    // The short first row and the missing second one end the drawing.
    load("Width=3\r\nHeight=3\r\nRow1=blue,blue\r\nRow3=blue,blue,blue");
    EXPECT_THAT(cells(Blue), ElementsAre("##.", "...", "..."));
    EXPECT_THAT(cells(White), ElementsAre("..#", "###", "###"));
}

TEST_F(GridDesignTest, WorkpictureIsTheDesignOnePixelACell) {
    shown();
    load("Width=2\r\nHeight=3\r\nRow1=red,blue\r\nRow2=green,white\r\nRow3=black,black");
    const QImage picture = model().Workpicture().image();
    EXPECT_EQ(picture.size(), QSize(2, 3));
    // QImage pixels are compared through qRgb, since the design's own numbers hold red in the low
    // byte and would swap red and blue here.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(0, 1), qRgb(0, 128, 0));
    EXPECT_EQ(picture.pixel(1, 2), qRgb(0, 0, 0));
}

TEST_F(GridDesignTest, AWorkpictureIsResampledToTheDesignSizeSmoothly) {
    shown();
    load("Width=3\r\nHeight=2\r\nRow1=red,red,red\r\nRow2=red,red,red\r\nKeep=me");
    // The server's answer is blue while the picture handed in is green, so blue cells afterwards
    // prove that the design was taken from the answer. The answer already has the design's size, 3
    // by 2.
    recorder->otherwise = testsupport::imageBytes("PNG", 3, 2, Qt::blue);
    fakes.calls.clear();
    EXPECT_TRUE(model().SetWorkpicture(platform::gui::Picture(testsupport::solidImage(40, 30, Qt::green))));

    EXPECT_THAT(recorder->described(), ElementsAre("imh08(2, len, @in, 1, 3)"));
    // The picture reaches the server at its full 40 by 30 pixels, so the model leaves the scaling
    // to the server.
    const QImage sent = testsupport::decodedImage(recorder->imageOf(1));
    EXPECT_EQ(sent.size(), QSize(40, 30));
    EXPECT_EQ(sent.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_THAT(cells(Blue), ::testing::Each(std::string(3, '#')));
    EXPECT_EQ(model().View().point(10, 10), Blue);
    EXPECT_EQ(model().History().count(), 1u); // the next snapshot point records it
    EXPECT_EQ(model().KeptLines(), "Keep=me\r\n");
    EXPECT_THAT(fakes.calls, ElementsAre("DesignFrameChanged"));

    // An empty picture counts as success but asks nothing of the server: the call count stays at
    // the one made above.
    EXPECT_TRUE(model().SetWorkpicture(platform::gui::Picture()));
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(GridDesignTest, AWorkpictureThatCannotBeResampledKeepsTheDesign) {
    // The second answer is a valid picture, but at 4 by 2 it does not fit the 3 by 2 design, so it
    // is refused like the unreadable ones.
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"error result", core::errorResult("no way")},
        {"wrong size", testsupport::imageBytes("PNG", 4, 2, Qt::blue)},
        {"no picture", "not a picture"},
        {"nothing", ""},
    };
    shown();
    load("Width=3\r\nHeight=2\r\nRow1=red,red,red\r\nRow2=red,red,red");
    const std::string before = model().Pattern();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->otherwise = c.answer;
        fakes.calls.clear();
        EXPECT_FALSE(model().SetWorkpicture(platform::gui::Picture(testsupport::solidImage(40, 30, Qt::green))));
        EXPECT_THAT(fakes.calls, ElementsAre("ReportError 10"));
        EXPECT_EQ(model().Pattern(), before);
    }
    recorder->otherwise.clear();
    // Here the call itself fails by throwing. SetWorkpicture must not let the error out, but
    // report it with the same code as a bad answer.
    recorder->respond = [](const testsupport::RecordingImageServer::Call&) -> std::string {
        throw RunTimeError(ErrorNumber::CantCreateObject);
    };
    fakes.calls.clear();
    EXPECT_FALSE(model().SetWorkpicture(platform::gui::Picture(testsupport::solidImage(4, 3, Qt::green))));
    EXPECT_THAT(fakes.calls, ElementsAre("ReportError 10"));
}

TEST_F(GridDesignTest, WorkpicturesThroughTheRealServer) {
    testsupport::TempDir registry;
    // The connection must be replaced before shown(), because the model is built on first use with
    // the connection set at that moment.
    connection = testsupport::builtImageServer(registry.path());
    ASSERT_TRUE(connection);
    shown();

    // The design's own picture changes no cell.
    load("Width=5\r\nHeight=4\r\nRow1=red,blue,green,white,black\r\nRow2=#123456,#654321,#ABCDEF,#FEDCBA,#010203"
         "\r\nRow3=navy,teal,olive,maroon,purple\r\nRow4=red,red,blue,blue,#808080");
    // Many of the cells have unequal red, green and blue parts, so swapped channels or shifted
    // rows on the way through the server would change this list.
    const std::vector<int32_t> before = allCells(model());
    ASSERT_TRUE(model().SetWorkpicture(model().Workpicture()));
    EXPECT_EQ(allCells(model()), before);

    // Larger pictures are stretched to the design's size; the smoothing
    // blends the two cells either side of the halves' border.
    blank(30, 20);
    // Ten pixels make one cell across, so the border at pixel 150 falls at column 15. Columns 0 to
    // 11 and 18 to 29 must be pure, and the six between them are left out of the comparison.
    ASSERT_TRUE(model().SetWorkpicture(halves(300, 200, true, Qt::red, Qt::blue)));
    EXPECT_EQ(model().GridWidth(), 30);
    for (const std::string& row : cells(Red))
        EXPECT_EQ(row.substr(0, 12) + row.substr(18), std::string(12, '#') + std::string(12, '.'));
    for (const std::string& row : cells(Blue))
        EXPECT_EQ(row.substr(0, 12) + row.substr(18), std::string(12, '.') + std::string(12, '#'));

    // A square picture fills the 30 by 20 design without keeping its proportions. The border at
    // pixel 50 of 100 falls at row 10, so rows 0 to 6 and 13 to 19 are checked and the blended
    // ones between are not.
    ASSERT_TRUE(model().SetWorkpicture(halves(100, 100, false, Qt::red, Qt::blue)));
    const std::vector<std::string> red = cells(Red);
    const std::vector<std::string> blue = cells(Blue);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(red[y], std::string(30, '#')) << y;
    for (int y = 13; y < 20; ++y)
        EXPECT_EQ(blue[y], std::string(30, '#')) << y;
}
