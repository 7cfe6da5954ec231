/*
 * Checks how a grey copy of a picture is obtained: the picture's file bytes go to the image server
 * and its answer is loaded as the copy. An error result leads to a copy made locally, whereas an
 * answer that is neither an error nor a picture raises an error to the caller.
 */
#include "widgets/GreyPicture.h"

#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/RunTimeErrors.h"

#include <gtest/gtest.h>

using platform::gui::Picture;
using testsupport::imageBytes;
using testsupport::RecordingImageServer;
using testsupport::solidImage;
using widgets::MakeGreyPicture;

TEST(GreyPicture, TheServersGrayscaleOfTheImageFileIsTheCopy) {
    // The answer's grey of 90 is unlike the source, so finding it in the copy shows that the
    // server's picture was used.
    const auto server = std::make_shared<RecordingImageServer>(imageBytes("PNG", 3, 2, qRgb(90, 90, 90)));
    const Picture source(solidImage(3, 2, qRgb(200, 0, 0)));
    const Picture grey = MakeGreyPicture(source, core::ImageServer(server));
    ASSERT_EQ(server->methods(), std::vector<std::string>{"imh15"});
    // imh15(length, data, operation, amount1, amount2)
    const RecordingImageServer::Call& call = server->calls.back();
    ASSERT_EQ(call.arguments.size(), 5u);
    EXPECT_EQ(call.whole(0), static_cast<int32_t>(call.text(1).size()));
    EXPECT_EQ(call.text(1), source.fileBytes());
    EXPECT_EQ(call.text(2), "grayscale");
    EXPECT_EQ(call.whole(3), 0);
    EXPECT_EQ(call.whole(4), 0);
    EXPECT_EQ(grey.image().pixel(2, 1), qRgb(90, 90, 90));
}

TEST(GreyPicture, AnErrorResultFallsBackToTheLocalGreyCopy) {
    // The error marker alone, without a message, must count as an error result too.
    for (const char* answer : {"|_error_|Method imh15 is not implemented", "|_error_|"}) {
        const Picture grey = MakeGreyPicture(Picture(solidImage(2, 2, qRgb(255, 0, 0))),
                                             core::ImageServer(std::make_shared<RecordingImageServer>(answer)));
        // 255 times the usual red weight of 0.299 is about 76.
        EXPECT_EQ(grey.image().pixel(1, 1), qRgb(76, 76, 76)) << answer;
    }
}

// There is no local fallback here, so a caller that must not fail has to catch error 481 itself.
TEST(GreyPicture, BytesThatAreNoPictureReachTheCaller) {
    EXPECT_EQ(testsupport::errorNumberOf([] {
                  MakeGreyPicture(Picture(solidImage(2, 2, qRgb(255, 0, 0))),
                                  core::ImageServer(std::make_shared<RecordingImageServer>("not an image")));
              }),
              481);
}
