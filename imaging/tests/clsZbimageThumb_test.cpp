// The thumbnail object against a recording stand-in for the image server.
#include "imaging/clsZbimageThumb.h"

#include "core/model/ControlError.h"
#include "platform/gui/DrawSurface.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/RunTimeErrors.h"
#include "testsupport/ScriptedFtpServer.h"
#include "testsupport/TempDir.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>

using testsupport::errorNumberOf;
using testsupport::imageBytes;
using Strings = std::vector<std::string>;

namespace {

// An answer to the describing call imh10: name=value fields parted by bars. ImageWidth,
// ImageHeight, ImageDepth, ImageColors and imageType are expected to read 8, 6, 8, 3 and PNG out
// of it.
const std::string kInfo = "type=PNG|width=8|height=6|format=PNG|fileName=|size=90|depth=8|colors=3";

// Runs the object against a fake server shared with the test. A test puts an answer into script
// under the call's name, uses the object, and then looks in calls for the arguments that arrived.
class ThumbObject : public testing::Test {
protected:
    // Has to stay declared before thumb: members are initialised in order of declaration, and
    // thumb is built from this pointer.
    std::shared_ptr<testsupport::RecordingImageServer> fake = std::make_shared<testsupport::RecordingImageServer>();
    clsZbimageThumb thumb{core::ImageServer(fake)};
    const std::string picture = imageBytes("PNG", 8, 6, Qt::red);

    // The height that a caption takes in the object's font, in whole pixels.
    int captionHeight(const std::string& text) {
        platform::gui::DrawSurface surface;
        surface.setFont(*thumb.Font());
        return static_cast<int>(std::nearbyint(surface.textHeight(text)));
    }
};

} // namespace

TEST_F(ThumbObject, ThumbnailAsksTheServerWithTheCaptionSpaceColoursAndSizesInOrder) {
    fake->script["imh03"] = imageBytes("BMP", 120, 160, Qt::white);
    thumb.setImage(picture);
    const std::string len = std::to_string(picture.size());

    // The defaults: no canvas, white canvas and border, light steel blue frame, a 120 x 120 box.
    ASSERT_TRUE(thumb.Thumbnail());
    // The fifth argument, index 4, tells the server about space: "-1" with neither canvas nor
    // caption, "0" with a canvas, and the number of rows when there is a caption.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{picture, len, "", "0", "-1", "#FFFFFF", "0", "#FFFFFF", "0",
                                                   "#B0C4DE", "1", "0", "120", "120"}));

    thumb.Canvas = true;
    // Colours keep red in the lowest byte, while the server gets red first: 0x00FF8040 has red 40,
    // green 80 and blue FF and is sent as "#4080FF". In the same way 0x123456 becomes "#563412".
    thumb.setCanvasColor(0x00FF8040);
    thumb.setBorderSize(3);
    thumb.setBorderColor(thumb.NameToRGB("navy"));
    thumb.setFrameSize(8);
    thumb.setFrameColor(0x123456);
    thumb.setMaxWidth(90);
    thumb.setMaxHeight(70);
    ASSERT_TRUE(thumb.Thumbnail());
    EXPECT_EQ(fake->calls.back().texts(),
              (Strings{picture, len, "", "0", "0", "#4080FF", "3", "#000080", "8", "#563412", "1", "0", "90", "70"}));

    // A caption, a blank one too, makes room for itself and 20 pixels more, canvas or not.
    thumb.Canvas = false;
    // With the canvas off again, the fifth argument would be -1 if a caption were ignored. The
    // text of two spaces shows that blanks are not trimmed away before this is decided.
    for (const std::string caption : {"Harbour at dusk", "  "}) {
        thumb.setCaption(caption);
        ASSERT_TRUE(thumb.Thumbnail());
        EXPECT_EQ(fake->calls.back().whole(4), captionHeight(caption) + 20) << caption;
    }
    // One call for the defaults, one with the canvas and two with captions: each Thumbnail asks
    // the server exactly once.
    EXPECT_EQ(fake->callsTo("imh03"), 4);
}

TEST_F(ThumbObject, ServerFailuresAreRaisedOnTheObjectErrorBaseWithTheDetailSayingImage) {
    thumb.setImage(picture);
    fake->script["imh03"] = imageBytes("BMP", 4, 4, Qt::white);
    // This has to succeed first, so that there is an output picture for the failing call below to
    // empty.
    ASSERT_TRUE(thumb.Thumbnail());
    // An answer starting with this marker is a failure, and the rest is its detail. The spaces at
    // both ends and the two spellings of "magick" test how the detail is tidied before it is
    // shown.
    fake->script["imh03"] = "|_error_|  no decode delegate for this MAGICK format, see ImageMagick  ";
    std::string description;
    EXPECT_EQ(errorNumberOf([&] { thumb.Thumbnail(); }, &description), modMain::ControlErrorNumber(30));
    // The detail is trimmed and set between "( " and ")". Each "magick" is replaced by "image"
    // whatever its case, inside a word too, so that "ImageMagick" turns into "Imageimage".
    const std::string expected = "Image processing error ( no decode delegate for this image format, see Imageimage)";
    EXPECT_EQ(description, expected);
    // Error() gives the bare number 30, while the raised error carries it moved by
    // ControlErrorNumber. Reading Error() does not clear it, as ErrorText() still answers
    // afterwards.
    EXPECT_EQ(thumb.Error(), 30);
    EXPECT_EQ(thumb.ErrorText(), expected);
    // The failed call emptied the output picture.
    EXPECT_EQ(errorNumberOf([&] { thumb.OutputImage(); }), modMain::ControlErrorNumber(10));

    // Without raising, the failure is the answer; any later member clears it.
    thumb.RaiseErrors = false;
    // From here the order of the lines matters: each Error() tells of the member used just before
    // it. OutputImage and OutputImageSize find no picture and put 10 in place of 30, and only the
    // successful MaxWidth sets it back to 0.
    EXPECT_FALSE(thumb.Thumbnail());
    EXPECT_EQ(thumb.Error(), 30);
    EXPECT_EQ(thumb.OutputImage().bytes(), "");
    EXPECT_EQ(thumb.Error(), 10);
    EXPECT_EQ(thumb.OutputImageSize(), 0);
    EXPECT_EQ(thumb.Error(), 10);
    EXPECT_EQ(thumb.MaxWidth(), 120);
    EXPECT_EQ(thumb.Error(), 0);
    EXPECT_EQ(thumb.ErrorText(), "");
}

TEST_F(ThumbObject, OperationsWithoutAPictureOrWithABadSizeFailBeforeAnyServerCall) {
    thumb.RaiseErrors = false;
    // No picture is set, so each operation has a reason to fail. The two sizes with a zero report
    // 100 instead of 10, which fixes the order of the checks.
    const struct {
        const char* what;
        std::function<bool()> operation;
        int32_t error;
    } cases[] = {
        {"Thumbnail", [&] { return thumb.Thumbnail(); }, 10},
        {"Resize 0 x 50", [&] { return thumb.Resize(0, 50, 10); }, 100}, // the size is tested first
        {"Resize 50 x 0", [&] { return thumb.Resize(50, 0, 1); }, 100},
        {"Resize 50 x 50", [&] { return thumb.Resize(50, 50, 10); }, 10},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.operation()) << c.what;
        EXPECT_EQ(thumb.Error(), c.error) << c.what;
    }
    // Looked at after all four cases, so a single request from one of them would show here.
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(ThumbObject, ResizeHandsTheServerHeightLengthPictureModeAndWidth) {
    // Not a real picture: Resize stores any answer without the error marker as it stands and does
    // not decode it.
    fake->script["imh08"] = "resized";
    thumb.setImage(picture);
    ASSERT_TRUE(thumb.Resize(40, 30, 11));
    // The height goes first and the width last, so Resize(40, 30, 11) sends "30" at the front and
    // "40" at the end. Swapped arguments would still look plausible, which is why all are
    // compared.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{"30", std::to_string(picture.size()), picture, "11", "40"}));

    fake->script["imh08"] = "|_error_|Resize failed";
    EXPECT_EQ(errorNumberOf([&] { thumb.Resize(40, 30, 11); }), modMain::ControlErrorNumber(30));
    EXPECT_EQ(thumb.ErrorText(), "Image processing error ( Resize failed)");
    // The first Resize had left an output picture. The failed one drops it, so a caller cannot
    // take the old result for the new one.
    EXPECT_EQ(errorNumberOf([&] { thumb.OutputImage(); }), modMain::ControlErrorNumber(10));
}

TEST_F(ThumbObject, APictureIsDescribedOnceUntilItChanges) {
    fake->script["imh10"] = kInfo;
    thumb.setImage(picture);
    EXPECT_EQ(thumb.ImageWidth(), 8);
    EXPECT_EQ(thumb.ImageHeight(), 6);
    EXPECT_EQ(thumb.ImageDepth(), 8);
    EXPECT_EQ(thumb.ImageColors(), 3);
    EXPECT_EQ(thumb.imageType(), "PNG");
    // Five properties were read, but the description was fetched once and kept.
    EXPECT_EQ(fake->callsTo("imh10"), 1);
    EXPECT_EQ(fake->calls.back().text(1), picture);

    // The empty text is refused and the picture kept, but it is described anew.
    EXPECT_EQ(errorNumberOf([&] { thumb.setImage(""); }), modMain::ControlErrorNumber(10));
    EXPECT_EQ(thumb.ErrorText(), "Invalid image");
    // The size comes from the stored bytes and needs no description; the second imh10 call counted
    // below belongs to ImageWidth.
    EXPECT_EQ(thumb.ImageSize(), static_cast<int32_t>(picture.size()));
    EXPECT_EQ(thumb.ImageWidth(), 8);
    EXPECT_EQ(fake->callsTo("imh10"), 2);

    // A picture the server cannot describe reads as nothing, and is asked again.
    thumb.setImage("not a picture");
    // The text after the marker looks like a usable field on purpose: a width of 99 would mean
    // that an error answer had been parsed.
    fake->script["imh10"] = "|_error_|width=99";
    EXPECT_EQ(thumb.ImageWidth(), 0);
    EXPECT_EQ(thumb.imageType(), "");
    // Two reads made two more calls, 2 + 2 = 4, since a failed description is not kept.
    EXPECT_EQ(fake->callsTo("imh10"), 4);

    // The output picture has its own description, dropped by each operation.
    fake->script["imh10"] = kInfo;
    fake->script["imh08"] = "resized";
    thumb.setImage(picture);
    ASSERT_TRUE(thumb.Resize(8, 6, 0));
    EXPECT_EQ(thumb.OutputImageWidth(), 8);
    ASSERT_TRUE(thumb.Resize(8, 6, 0));
    EXPECT_EQ(thumb.OutputImageHeight(), 6);
    EXPECT_EQ(thumb.OutputImageType(), "PNG");
    // One call for the width after the first Resize, and one shared by height and type after the
    // second: 4 + 1 + 1 = 6.
    EXPECT_EQ(fake->callsTo("imh10"), 6);
    // The bytes described are those of the output picture, not of the source picture.
    EXPECT_EQ(fake->calls.back().text(1), "resized");

    // Information cannot be assigned.
    EXPECT_EQ(errorNumberOf([&] { thumb.setOutputImageWidth(5); }), modMain::ControlErrorNumber(110));
    EXPECT_EQ(errorNumberOf([&] { thumb.setImageSize(5); }), modMain::ControlErrorNumber(110));
    EXPECT_EQ(thumb.ErrorText(), "Property is read only");
}

TEST_F(ThumbObject, PicturesAreHandedOutInTheBlobTypeOrAsAnErrorButNeverAsTheServersErrorText) {
    thumb.setImage(picture);
    fake->script["imh07"] = "as bitmap";
    EXPECT_EQ(thumb.Image().bytes(), "as bitmap");
    // Quality, length, type name and bytes, in that order; 85 is the default quality and BMP the
    // default type.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{"85", std::to_string(picture.size()), "BMP", picture}));

    thumb.setBlobType(42); // TIFF: compressed through its own call
    thumb.setCompressionType(3);
    thumb.setQuality(60);
    fake->script["imh18"] = "as tiff";
    EXPECT_EQ(thumb.Image().bytes(), "as tiff");
    // The TIFF call takes the same four arguments and the compression type as a fifth.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{"60", std::to_string(picture.size()), "TIFF", picture, "3"}));

    // A failed conversion is an error, not a picture.
    fake->script["imh18"] = "|_error_|TIFF write failed";
    thumb.RaiseErrors = false;
    EXPECT_EQ(thumb.Image().bytes(), "");
    EXPECT_EQ(thumb.ErrorText(), "Image processing error ( TIFF write failed)");
    fake->script["imh08"] = "resized";
    ASSERT_TRUE(thumb.Resize(8, 6, 0));
    // The blob type is still 42, so the output picture goes through imh18 as well and meets the
    // failure scripted above.
    EXPECT_EQ(thumb.OutputImage().bytes(), "");
    EXPECT_EQ(thumb.Error(), 30);
    // The stored text "resized" has 7 bytes, yet the size is 0 with error 30: this size is that of
    // the converted picture, so a failed conversion shows here too.
    EXPECT_EQ(thumb.OutputImageSize(), 0);
    EXPECT_EQ(thumb.Error(), 30);

    // A type that cannot be written is refused before any conversion.
    thumb.RaiseErrors = true;
    // Counted before the refused request, so that the comparison at the end proves that the server
    // was not asked.
    const size_t calls = fake->calls.size();
    thumb.setBlobType(1);
    std::string description;
    EXPECT_EQ(errorNumberOf([&] { thumb.Image(); }, &description), modMain::ControlErrorNumber(40));
    EXPECT_EQ(description, "Image type is read only ( CGM)");
    EXPECT_EQ(fake->calls.size(), calls);
}

TEST_F(ThumbObject, OutOfRangeSettingsAreRefusedAndTheOldValueKept) {
    thumb.RaiseErrors = false;
    // Each row assigns a value outside the range, then reads the property back and expects the
    // default still in place.
    const struct {
        const char* what;
        std::function<void()> assign;
        std::function<int32_t()> read;
        int32_t kept;
    } cases[] = {
        {"Quality 0", [&] { thumb.setQuality(0); }, [&] { return thumb.Quality(); }, 85},
        {"Quality 101", [&] { thumb.setQuality(101); }, [&] { return thumb.Quality(); }, 85},
        {"BlobType 51", [&] { thumb.setBlobType(51); }, [&] { return thumb.BlobType(); }, 0},
        {"BlobType -1", [&] { thumb.setBlobType(-1); }, [&] { return thumb.BlobType(); }, 0},
        {"MaxWidth 0", [&] { thumb.setMaxWidth(0); }, [&] { return thumb.MaxWidth(); }, 120},
        {"MaxHeight -5", [&] { thumb.setMaxHeight(-5); }, [&] { return thumb.MaxHeight(); }, 120},
        {"BorderSize -1", [&] { thumb.setBorderSize(-1); }, [&] { return thumb.BorderSize(); }, 0},
        {"FrameSize -1", [&] { thumb.setFrameSize(-1); }, [&] { return thumb.FrameSize(); }, 0},
        {"CaptionShadowDirection 8", [&] { thumb.setCaptionShadowDirection(8); },
         [&] { return thumb.CaptionShadowDirection(); }, 4},
    };
    for (const auto& c : cases) {
        c.assign();
        // Error and text must be checked before c.read(), because a successful read clears them.
        EXPECT_EQ(thumb.Error(), 100) << c.what;
        EXPECT_EQ(thumb.ErrorText(), "Invalid property value") << c.what;
        EXPECT_EQ(c.read(), c.kept) << c.what;
    }
    // With 0 refused above, 1 is the smallest whole number these two properties take.
    thumb.setQuality(1);
    thumb.setMaxWidth(1);
    EXPECT_EQ(thumb.Error(), 0);
}

TEST_F(ThumbObject, TheFontIsTheCallersObjectNotACopy) {
    const std::shared_ptr<QFont> font = thumb.Font();
    EXPECT_EQ(font->family(), "Arial"); // as asked for; fontconfig draws what it has
    EXPECT_EQ(font->pointSize(), 14);
    // Changed through the caller's pointer with no setFont afterwards; the object sees it because
    // both share one QFont.
    font->setPointSize(30);
    EXPECT_EQ(thumb.Font()->pointSize(), 30);

    auto mine = std::make_shared<QFont>("Serif", 9);
    thumb.setFont(mine);
    // Compares the pointers, not the fonts: an equal copy would fail here.
    EXPECT_EQ(thumb.Font(), mine);
    mine->setBold(true);
    EXPECT_TRUE(thumb.Font()->bold());

    // A null font is replaced by a default QFont, so Font() can still be dereferenced. The last
    // comparison shows that one replacement is kept and not a new one made for each call, so
    // changes to it last.
    thumb.setFont(nullptr);
    ASSERT_NE(thumb.Font(), nullptr);
    EXPECT_EQ(*thumb.Font(), QFont());
    EXPECT_EQ(thumb.Font(), thumb.Font());
}

TEST_F(ThumbObject, PictureObjectsCarryTheStoredBytes) {
    // Without a picture these two give an empty Picture and raise nothing, unlike OutputImage,
    // which raises error 10. Assigning an empty Picture is refused all the same.
    EXPECT_TRUE(thumb.Picture().isEmpty());
    EXPECT_TRUE(thumb.OutputPicture().isEmpty());
    EXPECT_EQ(errorNumberOf([&] { thumb.setPicture(platform::gui::Picture()); }), modMain::ControlErrorNumber(10));

    thumb.setPicture(platform::gui::Picture::fromFileBytes(picture));
    EXPECT_EQ(thumb.ImageSize(), static_cast<int32_t>(picture.size())); // the file's own bytes
    EXPECT_EQ(thumb.Picture().image().size(), QSize(8, 6));

    // Image text that is no picture fails as the conversion does, not as an object error.
    thumb.setImage("no picture");
    // The number 481 arrives as it is, not moved by ControlErrorNumber, and the object's own error
    // stays 0. Callers have to expect both kinds.
    EXPECT_EQ(errorNumberOf([&] { thumb.Picture(); }), 481);
    EXPECT_EQ(thumb.Error(), 0);
}

TEST_F(ThumbObject, LoadingAFileTakesItAsBitmapAndEmptiesThePictureOnFailure) {
    testsupport::TempDir dir;
    fake->script["imh01"] = "bitmap text";
    ASSERT_TRUE(thumb.LoadImage(dir.file("photo.png")));
    EXPECT_EQ(fake->calls.back().texts(), (Strings{dir.file("photo.png"), "BMP"}));
    // The stored picture is the answer itself: "bitmap text" has 11 characters.
    EXPECT_EQ(thumb.ImageSize(), 11);

    fake->script["imh01"] = "|_error_|unable to open image `photo.png': No such file";
    thumb.RaiseErrors = false;
    EXPECT_FALSE(thumb.LoadImage(dir.file("photo.png")));
    // A server failure while loading counts as an invalid image, number 10, not as the processing
    // error 30.
    EXPECT_EQ(thumb.ErrorText(), "Invalid image ( unable to open image `photo.png': No such file)");
    EXPECT_EQ(thumb.ImageSize(), 0);

    // A bitmap file that cannot be read at all gives nothing: that is no picture either.
    thumb.setImage(picture);
    // The script still holds the photo.png failure, so a message with only this path shows that
    // the bitmap file did not go through imh01. The picture was set again just before, so that
    // emptying it can be seen.
    const std::string missing = dir.file("gone.bmp");
    EXPECT_FALSE(thumb.LoadImage(missing));
    EXPECT_EQ(thumb.Error(), 10);
    EXPECT_EQ(thumb.ErrorText(), "Invalid image ( " + missing + ")");
    EXPECT_EQ(thumb.ImageSize(), 0);
}

TEST_F(ThumbObject, SavingReportsTheReasonOfAFailedWrite) {
    testsupport::TempDir dir;
    fake->script["imh07"] = imageBytes("BMP", 8, 6, Qt::red); // bitmaps are written here, not by the server
    thumb.setImage(picture);
    ASSERT_TRUE(thumb.SaveImage(dir.file("copy.bmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("copy.bmp")));

    const std::string intoNowhere = dir.file("missing/copy.bmp");
    thumb.RaiseErrors = false;
    EXPECT_FALSE(thumb.SaveImage(intoNowhere));
    EXPECT_EQ(thumb.Error(), 20);
    // Only the start is compared, since the reason that follows the path is not fixed by this
    // test.
    EXPECT_TRUE(thumb.ErrorText().starts_with("Unable to save image ( Unable to write " + intoNowhere))
        << thumb.ErrorText();

    // Other types are written by the server, whose empty answer is success.
    fake->script["imh08"] = "resized";
    ASSERT_TRUE(thumb.Resize(4, 3, 0));
    thumb.setQuality(70);
    EXPECT_TRUE(thumb.SaveOutputImage(dir.file("small.png")));
    // The length 7 is that of "resized". No type is passed, only the file name ending in .png, and
    // the quality comes last.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{"7", dir.file("small.png"), "resized", "70"}));
}

TEST_F(ThumbObject, APictureFetchedFromAWebServerIsStoredAsBitmap) {
    fake->script["imh07"] = "fetched as bitmap";
    fake->script["imh10"] = testsupport::imageInfoText(picture);
    {
        // Plays a web server for one request: it reads the first line, sends the bare picture
        // bytes and closes its sending side, which tells the client that the data is complete.
        testsupport::LoopbackServer web([&](int fd) {
            testsupport::readLine(fd);
            testsupport::LoopbackServer::writeBytes(fd, picture);
            ::shutdown(fd, SHUT_WR);
            // Reads on until the client closes. Closing with unread request data could reset the
            // connection and lose the picture on its way.
            testsupport::LoopbackServer::readBytes(fd, SIZE_MAX);
        });
        ASSERT_TRUE(thumb.LoadImageByHTTP("127.0.0.1", "/photo.png", web.port()));
    }
    // The conversion for storing uses quality 100, not the object's own setting of 85.
    EXPECT_EQ(fake->calls.back().texts(), (Strings{"100", std::to_string(picture.size()), "BMP", picture}));
    // What is stored is the converted answer: "fetched as bitmap" has 17 characters.
    EXPECT_EQ(thumb.ImageSize(), 17);

    // A failed fetch empties the picture; it is not handed to the
    // conversion, and the error says what failed.
    fake->reset();
    // Nobody listens on this port, so the connection itself fails. The reset just before cleared
    // the recorded calls, so the empty list below speaks for the failed fetch alone.
    testsupport::ClosedLoopbackPort nobody;
    std::string description;
    EXPECT_EQ(errorNumberOf([&] { thumb.LoadImageByHTTP("127.0.0.1", "/photo.png", nobody.port()); }, &description),
              modMain::ControlErrorNumber(210));
    EXPECT_EQ(description, "Unable to connect to server");
    EXPECT_EQ(thumb.ImageSize(), 0);
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(errorNumberOf([&] { thumb.LoadImageByFTP("127.0.0.1", "/photo.png", "", "", nobody.port()); }),
              modMain::ControlErrorNumber(210));
}
