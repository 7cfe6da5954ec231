// The mark object against a recording stand-in for the image server.
#include "imaging/clsZbimageMark.h"

#include "core/model/ControlError.h"
#include "platform/gui/DrawSurface.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/RunTimeErrors.h"
#include "testsupport/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

using testsupport::decodedImage;
using testsupport::errorNumberOf;
using testsupport::imageBytes;
using Strings = std::vector<std::string>;

namespace {

// Colours are held with red in the lowest byte and blue in the third, the reverse of the usual
// RRGGBB notation: 0x0000FF is red and 0xFF0000 is blue.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kGreen = 0x00FF00;

// Takes the colour apart from the lowest byte up: 0x00FFFF gives red 255, green 255 and blue 0,
// which is yellow.
QRgb rgbOf(int32_t color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// A single pixel of the exact colour is enough, so smoothed letter edges in blended colours do no
// harm.
bool holds(const QImage& image, int32_t color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == rgbOf(color))
                return true;
    return false;
}

// Connects a mark object to a recording server that the test also holds, so answers can be changed
// after construction and the calls read back. The fake is declared before the mark because members
// are built in that order and the mark is built from it. Cover and watermark differ in size and
// colour, so they cannot be confused in a result.
class MarkObject : public testing::Test {
protected:
    std::shared_ptr<testsupport::RecordingImageServer> fake = std::make_shared<testsupport::RecordingImageServer>();
    clsZbimageMark mark{core::ImageServer(fake)};
    const std::string cover = imageBytes("PNG", 60, 40, QColor(rgbOf(kRed)));
    const std::string watermark = imageBytes("PNG", 6, 4, Qt::blue);

    // The cell of a text in the object's font, in whole pixels.
    QSize textCell(const std::string& text) {
        // The text is measured with the mark's own font on a separate surface, so the expected
        // sizes hold whichever font the machine provides.
        platform::gui::DrawSurface surface;
        surface.setFont(*mark.Font());
        return QSize(static_cast<int>(std::nearbyint(surface.textWidth(text))),
                     static_cast<int>(std::nearbyint(surface.textHeight(text))));
    }
};

} // namespace

TEST_F(MarkObject, WatermarkHandsTheServerCoverMarkAndSettingsInOrder) {
    // The answer need not be a picture here: the six letters of "marked" become the output, hence
    // the size of 6 below.
    fake->otherwise = "marked";
    mark.setImage(cover);
    const std::string len = std::to_string(cover.size());
    // The defaults: no mark, style 0 at 0,0 and the transparency 0 that no assignment could give.
    ASSERT_TRUE(mark.Watermark());
    // The order is cover, mark, two empty texts, length of the cover, length of the mark, two
    // zeros, then type, x offset, y offset and transparency.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{cover, "", "", "", len, "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(mark.OutputImageSize(), 6);

    mark.setWatermarkImage(watermark);
    mark.setWatermarkType(3);
    mark.setWatermarkXoffset(-10); // any offset is passed on
    mark.setWatermarkYoffset(7);
    mark.setWatermarkTransparency(40);
    ASSERT_TRUE(mark.Watermark());
    EXPECT_EQ(fake->calls.back().texts(), (Strings{cover, watermark, "", "", len, std::to_string(watermark.size()), "0",
                                                   "0", "3", "-10", "7", "40"}));

    // Removing the mark, by text or by picture, is no error.
    for (const auto& remove : std::vector<std::function<void()>>{
             [&] { mark.setWatermarkImage(""); }, [&] { mark.setWatermarkPicture(platform::gui::Picture()); }}) {
        // The mark is put back in each round, so the second way of removing it has something to
        // remove.
        mark.setWatermarkImage(watermark);
        remove();
        EXPECT_EQ(mark.Error(), 0);
        ASSERT_TRUE(mark.Watermark());
        // Argument 1 is the mark and argument 5 its length; both have to be cleared, or the server
        // would get a length without data.
        EXPECT_EQ(fake->calls.back().text(1), "");
        EXPECT_EQ(fake->calls.back().whole(5), 0);
    }
}

TEST_F(MarkObject, WatermarkFailuresKeepTheServersWordsAndEmptyTheOutput) {
    mark.RaiseErrors = false;
    EXPECT_FALSE(mark.Watermark());
    EXPECT_EQ(mark.Error(), 100); // no cover: 100, where the thumbnail says 10
    // The missing cover is noticed before the server is asked.
    EXPECT_TRUE(fake->calls.empty());

    mark.setImage(cover);
    fake->otherwise = "marked";
    // A successful run comes first, so there is an earlier output that the failure has to empty.
    ASSERT_TRUE(mark.Watermark());
    // The leading |_error_| turns an answer into a failure. The words after it go into the error
    // text, where the blank in front stays and the one at the end is dropped.
    fake->otherwise = "|_error_| Magick: improper image header ";
    EXPECT_FALSE(mark.Watermark());
    EXPECT_EQ(mark.Error(), 30);
    EXPECT_EQ(mark.ErrorText(), "Image processing error ( Magick: improper image header)");
    EXPECT_EQ(mark.OutputImage().bytes(), "");
    // Asking for the emptied output is a failure of its own, so its 10 replaces the 30 left by the
    // marking.
    EXPECT_EQ(mark.Error(), 10);
}

TEST_F(MarkObject, TheCaptionIsPrintedOnTheCoverBeforeMarking) {
    // The server hands the cover back, so the output shows what it was given.
    fake->respond = [](const testsupport::RecordingImageServer::Call& call) { return call.text(0); };
    mark.setImage(cover);
    mark.setCaption("Ab");
    mark.setFontColor(kYellow);
    mark.setCaptionBackColor(kBlue);
    mark.setCaptionShadowColor(kGreen);
    mark.setCaptionXoffset(3);
    mark.setCaptionYoffset(2);
    mark.CaptionShadow = true;
    // The printed text fills a cell of this size starting at the offsets 3,2, and the pixel checks
    // below are placed by it.
    const QSize cell = textCell("Ab");
    const struct {
        bool transparent;
        bool shadow;
        bool background;
        bool shadowShows;
    } cases[] = {
        {true, false, false, false},
        {true, true, false, true},
        {false, true, true, false}, // opaque: on its back colour, never with a shadow
    };
    for (const auto& c : cases) {
        mark.CaptionTransparent = c.transparent;
        mark.CaptionShadow = c.shadow;
        ASSERT_TRUE(mark.Watermark());
        // "BM" opens a bitmap file: the cover with its caption is sent as a bitmap, not as the PNG
        // bytes that were assigned.
        EXPECT_TRUE(fake->calls.back().text(0).starts_with("BM"));
        const QImage image = mark.OutputPicture().image();
        ASSERT_EQ(image.size(), QSize(60, 40));
        EXPECT_TRUE(holds(image, kYellow));
        EXPECT_EQ(holds(image, kGreen), c.shadowShows);
        // The first and last pixel of the cell are tested, so an opaque caption must fill the
        // whole cell with its back colour, while a transparent one leaves the cover visible at
        // both.
        EXPECT_EQ(image.pixel(3, 2) == rgbOf(kBlue), c.background);
        EXPECT_EQ(image.pixel(3 + cell.width() - 1, 2 + cell.height() - 1) == rgbOf(kBlue), c.background);
        // Pixel 2,1 lies just before the cell and the next one a little past its far corner; both
        // must still show the cover.
        EXPECT_EQ(image.pixel(2, 1), rgbOf(kRed));
        EXPECT_EQ(image.pixel(3 + cell.width() + 5, 2 + cell.height() + 5), rgbOf(kRed));
    }
    // Offsets below 0 are refused.
    EXPECT_EQ(errorNumberOf([&] { mark.setCaptionXoffset(-1); }), modMain::ControlErrorNumber(100));
    EXPECT_EQ(mark.CaptionXoffset(), 3);
}

TEST_F(MarkObject, ATextWatermarkIsTheTextWithOnePixelAroundIt) {
    mark.setFontColor(kYellow);
    mark.setCaptionBackColor(kBlue);
    ASSERT_TRUE(mark.CreateTextWatermark("W"));
    const QImage image = mark.OutputPicture().image();
    // One pixel on each side adds 2 to both the width and the height of the text cell.
    EXPECT_EQ(image.size(), textCell("W") + QSize(2, 2));
    EXPECT_TRUE(holds(image, kYellow));
    // The opposite corners belong to the margin, which no letter reaches, so they show the plain
    // back colour.
    for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
        EXPECT_EQ(image.pixel(corner), rgbOf(kBlue));
    // The text is drawn by the object itself, without the server.
    EXPECT_TRUE(fake->calls.empty());

    // The argument is drawn, not the caption, and the output's description is asked anew.
    fake->otherwise = "type=BMP|width=1";
    // The width comes from the server's description and not from the picture, which is why the
    // scripted 1 is returned.
    EXPECT_EQ(mark.OutputImageWidth(), 1);
    mark.setCaption("a much longer caption");
    ASSERT_TRUE(mark.CreateTextWatermark("Wi"));
    EXPECT_EQ(mark.OutputPicture().image().size(), textCell("Wi") + QSize(2, 2));
    // The value is the same as before, so the count of two calls is what proves that a new output
    // discards the remembered description.
    EXPECT_EQ(mark.OutputImageWidth(), 1);
    EXPECT_EQ(fake->callsTo("imh10"), 2);
}

TEST_F(MarkObject, TheWatermarkPictureIsHandedOutConvertedAndDescribedOnItsOwn) {
    mark.setImage(cover);
    mark.setWatermarkImage(watermark);
    // Scripted answers go by the name of the server function, so just the conversion is answered
    // with this text.
    fake->script["imh07"] = "converted to JPEG";
    // 17 is the length of "converted to JPEG": the size is that of the converted picture, while
    // ImageSize still tells that of the cover.
    EXPECT_EQ(mark.WatermarkImageSize(), 17);
    EXPECT_EQ(fake->calls.back().texts(), (Strings{"85", std::to_string(watermark.size()), "JPG", watermark}));
    EXPECT_EQ(mark.ImageSize(), static_cast<int32_t>(cover.size()));

    fake->script["imh10"] = "type=PNG|width=6|height=4|depth=8|colors=2";
    EXPECT_EQ(mark.WatermarkImageWidth(), 6);
    EXPECT_EQ(mark.WatermarkImageHeight(), 4);
    EXPECT_EQ(mark.WatermarkImageColors(), 2);
    EXPECT_EQ(mark.WatermarkImageType(), "PNG");
    // Four properties were read from one description, which is kept until the watermark changes.
    EXPECT_EQ(fake->callsTo("imh10"), 1);
    EXPECT_EQ(fake->calls.back().text(1), watermark);
    // The same bytes are assigned again, yet this counts as a new watermark, so the next property
    // read asks the server a second time.
    mark.setWatermarkPicture(platform::gui::Picture::fromFileBytes(watermark));
    EXPECT_EQ(mark.WatermarkImageDepth(), 8);
    EXPECT_EQ(fake->callsTo("imh10"), 2);
    // The picture is made from the assigned bytes and not from the scripted conversion, which
    // could not be decoded.
    EXPECT_EQ(mark.WatermarkPicture().image().size(), QSize(6, 4));

    // Width and height take assignments without a word; the rest is read only.
    mark.RaiseErrors = false;
    mark.setWatermarkImageWidth(99);
    mark.setWatermarkImageHeight(99);
    EXPECT_EQ(mark.Error(), 0);
    EXPECT_EQ(mark.WatermarkImageWidth(), 6);
    mark.setWatermarkImageSize(1);
    EXPECT_EQ(mark.Error(), 110);

    // A failed conversion hands out nothing.
    fake->script["imh07"] = "|_error_|no encode delegate";
    EXPECT_EQ(mark.WatermarkImage().bytes(), "");
    EXPECT_EQ(mark.ErrorText(), "Image processing error ( no encode delegate)");
    mark.setWatermarkImage("");
    // Reading a watermark that is not there reports 10, whereas marking a cover without one
    // succeeds.
    EXPECT_EQ(mark.WatermarkImageSize(), 0);
    EXPECT_EQ(mark.Error(), 10);
}

TEST_F(MarkObject, LoadingTheWatermarkPicture) {
    testsupport::TempDir dir;
    fake->script["imh01"] = "|_error_|unable to open image `gone.png'";
    // An old watermark is set first to show that a failed load removes it instead of keeping it.
    mark.setWatermarkImage(watermark);
    std::string description;
    // The raised number is 10 passed through ControlErrorNumber, whereas Error() in the other
    // tests gives the plain number.
    EXPECT_EQ(errorNumberOf([&] { mark.LoadWatermarkImage(dir.file("gone.png")); }, &description),
              modMain::ControlErrorNumber(10));
    EXPECT_EQ(description, "Invalid image ( unable to open image `gone.png')");
    EXPECT_EQ(mark.WatermarkPicture().isEmpty(), true);
    // A file that is not a bitmap goes to the server by its path, with BMP as the wanted format.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{dir.file("gone.png"), "BMP"}));

    // A bitmap file that gives nothing is no picture either.
    mark.setWatermarkImage(watermark);
    EXPECT_EQ(errorNumberOf([&] { mark.LoadWatermarkImage(dir.file("gone.bmp")); }), modMain::ControlErrorNumber(10));
    EXPECT_TRUE(mark.WatermarkPicture().isEmpty());

    const std::string bitmap = imageBytes("BMP", 3, 2, Qt::blue);
    testsupport::writeFile(dir.file("mark.bmp"), bitmap);
    // imh01 is still scripted to fail, so this success shows that a bitmap file is loaded without
    // that call.
    ASSERT_TRUE(mark.LoadWatermarkImage(dir.file("mark.bmp")));
    EXPECT_EQ(mark.WatermarkPicture().image().size(), QSize(3, 2));
}

TEST_F(MarkObject, HiddenPictureArgumentsAreCheckedBeforeAnyServerCall) {
    mark.RaiseErrors = false;
    // Each operation gives false when refused. ExtractSignature returns a text, so its case is
    // turned round to make an empty signature count as false.
    const struct {
        const char* what;
        std::function<bool()> operation;
    } cases[] = {
        {"quality 0", [&] { return mark.ExtractStegano(8, 8, "in.png", "out.png", 0); }},
        {"quality 101", [&] { return mark.ExtractStegano(8, 8, "in.png", "out.png", 101); }},
        {"width 0", [&] { return mark.ExtractStegano(0, 8, "in.png", "out.png", 100); }},
        {"height -1", [&] { return mark.ExtractStegano(8, -1, "in.png", "out.png", 100); }},
        {"no carrier", [&] { return mark.ExtractStegano(8, 8, "", "out.png", 100); }},
        {"no result", [&] { return mark.ExtractStegano(8, 8, "in.png", "", 100); }},
        {"hide: no cover", [&] { return mark.Stegano("", "hide.png", "out.png"); }},
        {"hide: nothing to hide", [&] { return mark.Stegano("in.png", "", "out.png"); }},
        {"hide: no result", [&] { return mark.Stegano("in.png", "hide.png", ""); }},
        {"signature: no path", [&] { return !mark.ExtractSignature("").empty(); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.operation()) << c.what;
        EXPECT_EQ(mark.Error(), 100) << c.what;
    }
    // None of the ten refused operations may have reached the server, which also leaves the call
    // list empty for the check below.
    EXPECT_TRUE(fake->calls.empty());

    ASSERT_TRUE(mark.Stegano("in.png", "hide.png", "out.png"));
    // Width and height differ so that exchanging them would show in the recorded call.
    ASSERT_TRUE(mark.ExtractStegano(8, 6, "out.png", "back.png", 90));
    // The server takes its arguments in another order than the methods do: imh06 gets the picture
    // to hide first and the cover last, and imh05 gets the height first, the width fifth and the
    // carrier last.
    EXPECT_EQ(fake->described(),
              (Strings{"imh06(hide.png, out.png, 100, in.png)", "imh05(6, back.png, 90, , 8, out.png)"}));
}

TEST_F(MarkObject, PicturesWithoutASignatureAreNeverTheSame) {
    // The signature is made from the path, so equal paths give equal signatures, and the one path
    // "unreadable" gives an error instead.
    fake->respond = [](const testsupport::RecordingImageServer::Call& call) {
        return call.text(0) == "unreadable" ? "|_error_|unable to open image" : "signature of " + call.text(0);
    };
    mark.RaiseErrors = false;
    // The second signature is asked for even if the first failed, and it sets the error anew. That
    // is why "unreadable" before "a.png" compares false with error 0, while the reverse order
    // leaves 30.
    const struct {
        const char* first;
        const char* second;
        bool same;
        int32_t error; // of the second signature
    } cases[] = {
        {"a.png", "a.png", true, 0},       {"a.png", "b.png", false, 0},       {"unreadable", "unreadable", false, 30},
        {"unreadable", "a.png", false, 0}, {"a.png", "unreadable", false, 30}, {"", "", false, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mark.CompareImages(c.first, c.second), c.same) << c.first << " " << c.second;
        EXPECT_EQ(mark.Error(), c.error) << c.first << " " << c.second;
    }
    mark.RaiseErrors = true;
    // With errors raised, the failure of the first picture reaches the caller at once instead of
    // being replaced by the success of the second.
    EXPECT_EQ(errorNumberOf([&] { mark.CompareImages("unreadable", "a.png"); }), modMain::ControlErrorNumber(30));
    EXPECT_EQ(mark.ErrorText(), "Image processing error ( unable to open image)");
}
