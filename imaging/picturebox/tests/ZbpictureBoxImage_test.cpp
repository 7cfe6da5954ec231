/*
 * Tests the picture box control through its public calls: pictures go in as image text, as Picture
 * objects, from files or over FTP and HTTP, and are checked as displayed pixels, encoded text,
 * saved files or error numbers. The box leaves format conversion and resizing to an image server,
 * and most tests put a recording fake in its place, scripting its answers and comparing the list
 * of calls it received. Error tests run a call through errorNumberOf, which hands back the number
 * raised and, when asked, the description. Two-coloured sample pictures make it visible whose
 * pixels ended up where.
 */
#include "PictureBoxFixture.h"

#include "core/model/ControlError.h"
#include "imaging/clsZbimageMark.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/Outcomes.h"
#include "testsupport/RunTimeErrors.h"
#include "testsupport/ScriptedFtpServer.h"
#include "testsupport/TempDir.h"

#include <QPainter>
#include <filesystem>

using pictureboxtest::PictureBoxTest;
using pictureboxtest::twoColourPicture;
using testsupport::LoopbackServer;

namespace {

// Errors of the control's own, such as 100 for a failure in the image server, 110 for a read-only
// format and 200 for a failed fetch, are offsets on ObjectErrorBase. The plain run-time errors 6,
// 380 and 481 are compared without this helper.
int controlError(int code) { return modMain::ObjectErrorBase + code; }

// Two flat halves let a test recognise the picture from two pixels: at width 30, columns 0 to 14
// are red and 15 to 29 blue. With an odd width the extra column is blue, because width / 2 rounds
// down.
QImage twoColourImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // the image when it is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// The first image type the table names read-only.
int32_t readOnlyType(ZbpictureBox& box) {
    // The search stays within 0 to 50 because setBlobType refuses -1 and 51. ImageTypeIsReadOnly
    // also answers true for unknown types such as 99, so a longer search could return a type the
    // box does not take.
    for (int32_t type = 0; type <= 50; ++type)
        if (box.ImageTypeIsReadOnly(type))
            return type;
    // ADD_FAILURE marks the test as failed without leaving the function, which still has to return
    // a value.
    ADD_FAILURE() << "no read-only type";
    return 0;
}

} // namespace

TEST_F(PictureBoxTest, ImageTextComesInThroughABitmapAndGoesOutAsPng) {
    const QImage original = twoColourImage(30, 10);
    const std::string png = testsupport::imageBytes("PNG", original);
    box->setImage(png);
    // QImage compares formats as well as pixels, so the picture is brought to the original's
    // format first.
    EXPECT_EQ(box->Picture().image().convertToFormat(QImage::Format_RGB32), original);
    EXPECT_TRUE(picMain().isVisible());
    // The picture keeps its shape inside a display 128 pixels wide: 128 * 10 / 30 is 42.67,
    // rounded to 43.
    EXPECT_EQ(picMain().size(), QSize(128, 43));

    box->setBlobType(31);
    box->setQuality(100);
    const std::string out(box->Image().bytes());
    EXPECT_TRUE(out.starts_with("\x89PNG"));
    EXPECT_EQ(testsupport::decodedImage(out).convertToFormat(QImage::Format_RGB32), original);
    // @1 stands for the answer to the first call. The PNG is therefore made from the very bitmap
    // the server returned to setImage, which keeps the pixels exact.
    EXPECT_EQ(server->described(), (std::vector<std::string>{"imh07(100, len, BMP, @in)", "imh07(100, len, PNG, @1)"}))
        << "the picture gives out the bitmap it was made from";
    EXPECT_TRUE(server->calls.back().handedOver) << "the bitmap is made for the call alone";
}

TEST_F(PictureBoxTest, ImageTextOfEveryReadableTypeShowsAndGoesOutAsPngWithTheRealServer) {
    testsupport::TempDir registry;
    const auto real = testsupport::builtImageServer(registry.path());
    ASSERT_TRUE(real);
    box->setImageServer(core::ImageServer(real));
    const std::string png = testsupport::imageBytes("PNG", twoColourImage(30, 10));
    for (const char* type : {"PNG", "GIF", "TIFF", "JPG", "PCX", "BMP"}) {
        // The server itself makes the text of each type from the same PNG, so what setImage reads
        // back is what this server writes.
        const platform::Outcome<std::string> text = core::ImageServer(real).convert(100, type, png);
        ASSERT_TRUE(text) << type << ": " << testsupport::endOf(text);
        box->setImage(*text);
        EXPECT_EQ(box->Picture().widthPixels(), 30) << type;
        EXPECT_EQ(picMain().size(), QSize(128, 43)) << type;
        box->setBlobType(31);
        box->setQuality(100);
        const QImage out = testsupport::decodedImage(box->Image().bytes());
        ASSERT_FALSE(out.isNull()) << type;
        EXPECT_TRUE(box->Image().bytes().starts_with("\x89PNG")) << type;
        // Columns 2 and 27 lie well away from the colour edge at 15, where lossy compression blurs
        // red and blue together.
        EXPECT_GE(qRed(out.pixel(2, 5)), 250) << type; // JPEG is near enough
        EXPECT_GE(qBlue(out.pixel(27, 5)), 250) << type;
    }
}

TEST_F(PictureBoxTest, ImageLetRefusesEmptyTextAndReportsTheServersFailure) {
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->setImage(""); }), 481);
    // The |_error_| prefix marks an answer as a failure. The rest reaches the caller trimmed, with
    // "magick" replaced by "Image", inside the text of control error 100.
    server->script["imh07"] = "|_error_|  improper magick header  ";
    std::string description;
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->setImage("not a picture"); }, &description), controlError(100));
    EXPECT_EQ(description, "Image processing error (improper Image header)");
    EXPECT_TRUE(box->Picture().isEmpty());
}

TEST_F(PictureBoxTest, AReadOnlyBlobTypeFailsImageWith481AndDisplayImageNamingTheType) {
    box->setPicture(twoColourPicture(20, 10));
    const int32_t type = readOnlyType(*box);
    box->setBlobType(type);
    std::string description;
    // Image reduces the refusal to a bare 481, while DisplayImage raises control error 110 with
    // the type's name. Both refuse before the image server is asked, so the call list stays empty.
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->Image(); }, &description), 481);
    EXPECT_EQ(description, standardErrorDescription(481)) << "no detail";
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->DisplayImage(); }, &description), controlError(110));
    EXPECT_EQ(description, "Image format is read-only (" + box->ImageTypeToName(type) + ")");
    EXPECT_EQ(server->calls.size(), 0u);
}

// Unlike setImage, which passes on the server's reason, the getter raises the same number for a
// missing picture and for a server failure. A caller cannot tell the two apart by number.
TEST_F(PictureBoxTest, ImageGetFailsWith481WhateverTheCause) {
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->Image(); }), 481) << "no picture";
    box->setPicture(twoColourPicture(20, 10));
    server->script["imh07"] = "|_error_|disk full";
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->Image(); }), 481);
}

TEST_F(PictureBoxTest, DisplayImageGivesTheDisplayedPixels) {
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->DisplayImage(); }), 481) << "nothing displayed";
    box->setPicture(twoColourPicture(200, 100));
    box->setBlobType(31);
    const QImage shown = testsupport::decodedImage(box->DisplayImage().bytes());
    // DisplayImage encodes the drawing and not the original: 200 x 100 fitted to 128 wide is 128 x
    // 64, so (127, 63) is the last pixel of the blue half.
    EXPECT_EQ(shown.size(), QSize(128, 64));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(127, 63), qRgb(0, 0, 255));
    EXPECT_EQ(box->DisplayPicture().image().size(), QSize(128, 64));
}

TEST_F(PictureBoxTest, BlobTypeAndQualityRefuseValuesOutsideTheirRange) {
    box->setBlobType(17);
    box->setQuality(60);
    for (const int32_t type : {51, -1})
        EXPECT_EQ(testsupport::errorNumberOf([&] { box->setBlobType(type); }), 380) << type;
    for (const int32_t quality : {0, 101})
        EXPECT_EQ(testsupport::errorNumberOf([&] { box->setQuality(quality); }), 380) << quality;
    // The setters check before they store, so the refused values above leave the earlier 17 and 60
    // in place.
    EXPECT_EQ(box->BlobType(), 17);
    EXPECT_EQ(box->Quality(), 60);
    EXPECT_EQ(box->ImageTypeToName(17), "JPG");
    // A type outside the table raises nothing here: its name is empty and it counts as read-only.
    EXPECT_EQ(box->ImageTypeToName(99), "");
    EXPECT_TRUE(box->ImageTypeIsReadOnly(99));
}

TEST_F(PictureBoxTest, OriginalSizeIsThePicturesOwnInTwips) {
    EXPECT_EQ(box->OriginalWidth(), 0);
    EXPECT_EQ(box->OriginalHeight(), 0);
    box->setPicture(twoColourPicture(96, 48)); // one inch by half an inch
    // At 96 pixels to the inch a pixel is 15 twips: 96 * 15 is 1440 and 48 * 15 is 720.
    EXPECT_EQ(box->OriginalWidth(), 1440);
    EXPECT_EQ(box->OriginalHeight(), 720);
}

TEST_F(PictureBoxTest, ThumbnailShowsTheServersResizeWhilePictureStaysTheOriginal) {
    const platform::gui::Picture original = twoColourPicture(300, 100);
    box->setPicture(original);
    server->reset();
    // The server's resize comes back green, so the display shows whose it is.
    server->respond = [](const testsupport::RecordingImageServer::Call& call) {
        // Arguments count from 0: in imh08(43, len, @1, 1, 128) number 4 is the width and number 0
        // the height.
        if (call.method == "imh08")
            return testsupport::imageBytes("BMP", call.whole(4), call.whole(0), Qt::green);
        // The conversions before and after the resize still need usable answers, so other methods
        // go to the fixture's usual reply.
        return pictureboxtest::fakeServerAnswer(call);
    };
    EXPECT_TRUE(box->Thumbnail());
    // Three calls form a chain, each working on the answer before it: the picture becomes a
    // bitmap, the bitmap is resized to 128 x 43, and the result becomes a bitmap again for
    // display.
    EXPECT_EQ(server->described(), (std::vector<std::string>{"imh07(75, len, BMP, @in)", "imh08(43, len, @1, 1, 128)",
                                                             "imh07(100, len, BMP, @2)"}));
    EXPECT_EQ(picMain().size(), QSize(128, 43));
    EXPECT_EQ(picMain().surface().image().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(box->Picture().image(), original.image());
    EXPECT_EQ(box->OriginalWidth(), 4500);

    // Changing the background colour redraws the box from its own picture, which replaces the
    // green thumbnail. A thumbnail lasts only until such a redraw.
    box->setBackColor(platform::gui::colorValue(255, 255, 255));
    EXPECT_EQ(picMain().surface().image().pixel(0, 0), qRgb(255, 0, 0)) << "the plain drawing is back";
}

TEST_F(PictureBoxTest, ThumbnailReportsAFailedResizeAndLeavesTheDisplay) {
    box->setPicture(twoColourPicture(300, 100));
    server->script["imh08"] = "|_error_| magick: no memory ";
    std::string description;
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->Thumbnail(); }, &description), controlError(100));
    EXPECT_EQ(description, "Image processing error (Image: no memory)");
    // The left half is still red, so the earlier drawing survives the failed resize.
    EXPECT_EQ(picMain().surface().image().pixel(0, 0), qRgb(255, 0, 0));

    box->FreePicture();
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->Thumbnail(); }), 481) << "no picture to read";
}

TEST_F(PictureBoxTest, PicturesLoadFromFilesAndSaveToThem) {
    testsupport::TempDir folder;
    const std::string bmp = folder.file("in.bmp");
    testsupport::writeFile(bmp, testsupport::imageBytes("BMP", twoColourImage(40, 20)));
    EXPECT_TRUE(box->LoadPicture(bmp));
    EXPECT_EQ(box->Picture().widthPixels(), 40);
    EXPECT_TRUE(picMain().isVisible());

    const std::string saved = folder.file("out.bmp");
    EXPECT_TRUE(box->SavePicture(saved));
    // The file holds the picture in its own 40 x 20 pixels, not in the size it is displayed at.
    EXPECT_EQ(testsupport::decodedImage(testsupport::readFile(saved)).size(), QSize(40, 20));

    std::string description;
    // A file error is raised as an offset on ObjectErrorBase, here 75 for the folder that does not
    // exist, whereas saving with no picture gives the plain 481 below.
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->SavePicture(folder.file("missing/out.bmp")); }, &description),
              controlError(75));
    EXPECT_EQ(description, "Unknown error (75)");
    EXPECT_NE(testsupport::errorNumberOf([&] { box->LoadPicture(folder.file("none.bmp")); }), 0);
    EXPECT_EQ(box->Picture().widthPixels(), 40) << "a failed load keeps the picture";

    box->FreePicture();
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->SavePicture(saved); }), 481);
}

TEST_F(PictureBoxTest, APictureFetchedByFtpReplacesThePicture) {
    const std::string png = testsupport::imageBytes("PNG", twoColourImage(30, 10));
    // The 150 reply announces the byte count, and the transfer callback then sends exactly that
    // many bytes of PNG.
    testsupport::ScriptedFtpServer ftp(
        {.replies = {{"RETR", "150 Opening (" + std::to_string(png.size()) + " bytes)\r\n"}},
         .transfer = [&](int fd) { LoopbackServer::writeBytes(fd, png); }});
    // (The loopback server's port is an ephemeral one, above 32767 here.)
    EXPECT_TRUE(box->LoadPictureByFTP("127.0.0.1", "pictures/pic.png", "guest", "secret", ftp.port()));
    // The server's script is brought to its end before its command log is read.
    ftp.finish();
    EXPECT_EQ(box->Picture().widthPixels(), 30);
    EXPECT_EQ(picMain().size(), QSize(128, 43));
    EXPECT_EQ(ftp.commands().at(0), "user guest");
}

TEST_F(PictureBoxTest, APictureFetchedByHttpReplacesThePicture) {
    const std::string png = testsupport::imageBytes("PNG", twoColourImage(30, 10));
    std::string request;
    {
        // The handler writes to request, so the inner block ends the server's life before that
        // string is compared.
        LoopbackServer web([&](int fd) {
            request = testsupport::readLine(fd);
            LoopbackServer::writeBytes(fd, png);
        });
        EXPECT_TRUE(box->LoadPictureByHTTP("127.0.0.1", "/pic.png", web.port()));
    }
    // The request is a bare line without a protocol version, and the answer is the picture's bytes
    // with no headers before them.
    EXPECT_EQ(request, "GET /pic.png\r\n");
    EXPECT_EQ(box->Picture().widthPixels(), 30);
}

TEST_F(PictureBoxTest, FetchPortsOutsideTheirRangeOverflowBeforeAnythingIsFetched) {
    // 65536 and -32769 lie just past what 16 bits can hold, read as unsigned or as signed. They
    // raise error 6, while -1 and 40000 in the next test get as far as connecting.
    for (const int32_t port : {65536, -32769, 100000}) {
        EXPECT_EQ(testsupport::errorNumberOf([&] { box->LoadPictureByHTTP("127.0.0.1", "/pic.png", port); }), 6)
            << port;
        EXPECT_EQ(testsupport::errorNumberOf([&] { box->LoadPictureByFTP("127.0.0.1", "pic.png", "", "", port); }), 6)
            << port;
    }
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(PictureBoxTest, AFailedFetchRaisesControlError200WithTheFetchsReason) {
    testsupport::ClosedLoopbackPort closed;
    // Ports below 1 and above 32767 go on to the fetch like any other.
    for (const int32_t port : {static_cast<int32_t>(closed.port()), -1, 40000}) {
        std::string description;
        EXPECT_EQ(
            testsupport::errorNumberOf([&] { box->LoadPictureByHTTP("127.0.0.1", "/pic.png", port); }, &description),
            controlError(200))
            << port;
        EXPECT_EQ(description, "Error fetching image by HTTP/FTP (Unable to connect to server)") << port;
    }
    // The box started without a picture, and a failed fetch leaves it so.
    EXPECT_TRUE(box->Picture().isEmpty());
    EXPECT_TRUE(server->calls.empty()) << "the failure text is not handed to the server as a picture";
}

// Every object that fetches a picture tells why a fetch failed, by FTP and
// by HTTP: a server that cannot be reached, or a picture the image server
// refuses, with the image server's reason.
TEST_F(PictureBoxTest, EveryFetchOfAPictureSaysWhyItFailed) {
    const std::string beyond = "Picture 6000x6000 is beyond the limits of 16000x16000 and 33554432 pixels";
    // The refusal is scripted, as the picture sent is just 30 x 10. The text describes a case
    // where both sides are within 16000 but 6000 * 6000, or 36000000 pixels, exceeds the total.
    server->script["imh10"] = core::errorResult(beyond);
    const std::string png = testsupport::imageBytes("PNG", twoColourImage(30, 10));
    // Both objects share the box's fake server, so the one scripted refusal reaches all four
    // fetchers.
    clsZbimageThumb thumb{core::ImageServer(server)};
    clsZbimageMark mark{core::ImageServer(server)};
    using Fetch = std::function<void(bool ftp, int32_t port)>;
    // Each entry wraps one object's FTP and HTTP loaders in a common signature, so the loop below
    // can put the same two failures to every pairing. A further class that fetches pictures needs
    // an entry here.
    const struct {
        const char* who;
        Fetch fetch;
    } fetchers[] = {
        {"picture box",
         [&](bool ftp, int32_t port) {
             ftp ? box->LoadPictureByFTP("127.0.0.1", "pic.png", "", "", port)
                 : box->LoadPictureByHTTP("127.0.0.1", "/pic.png", port);
         }},
        {"thumbnail object",
         [&](bool ftp, int32_t port) {
             ftp ? thumb.LoadImageByFTP("127.0.0.1", "pic.png", "", "", port)
                 : thumb.LoadImageByHTTP("127.0.0.1", "/pic.png", port);
         }},
        {"mark object",
         [&](bool ftp, int32_t port) {
             ftp ? mark.LoadImageByFTP("127.0.0.1", "pic.png", "", "", port)
                 : mark.LoadImageByHTTP("127.0.0.1", "/pic.png", port);
         }},
        {"mark object's watermark",
         [&](bool ftp, int32_t port) {
             ftp ? mark.LoadWatermarkImageByFTP("127.0.0.1", "pic.png", "", "", port)
                 : mark.LoadWatermarkImageByHTTP("127.0.0.1", "/pic.png", port);
         }},
    };
    testsupport::ClosedLoopbackPort closed;
    for (const auto& f : fetchers)
        for (const bool ftp : {true, false}) {
            const std::string how = std::string(f.who) + (ftp ? " by FTP" : " by HTTP");
            std::string unreached;
            // The error number is dropped on purpose, since this test compares the reason in the
            // description.
            testsupport::errorNumberOf([&] { f.fetch(ftp, closed.port()); }, &unreached);
            EXPECT_NE(unreached.find("Unable to connect to server"), std::string::npos) << how << ": " << unreached;

            std::string refused;
            if (ftp) {
                // Each fetch gets a site of its own, so no state carries over from the pairing
                // before.
                testsupport::ScriptedFtpServer site(
                    {.replies = {{"RETR", "150 Opening (" + std::to_string(png.size()) + " bytes)\r\n"}},
                     .transfer = [&](int fd) { LoopbackServer::writeBytes(fd, png); }});
                testsupport::errorNumberOf([&] { f.fetch(ftp, site.port()); }, &refused);
                site.finish();
            } else {
                LoopbackServer site([&](int fd) {
                    // The request line is read before the picture is sent, in the order a client
                    // expects.
                    testsupport::readLine(fd);
                    LoopbackServer::writeBytes(fd, png);
                });
                testsupport::errorNumberOf([&] { f.fetch(ftp, site.port()); }, &refused);
            }
            // Searching for the reason, and not comparing the whole text, leaves each object free
            // to put its own words around it.
            EXPECT_NE(refused.find("The picture was refused: " + beyond), std::string::npos) << how << ": " << refused;
        }
}
