#include "widgets/GreyPicture.h"

#include "FakeImageServer.h"
#include "testsupport/RunTimeErrors.h"

#include <gtest/gtest.h>

using platform::gui::Picture;
using widgets::MakeGreyPicture;
using namespace widgets::testing;

TEST(GreyPicture, TheServersGrayscaleOfTheImageFileIsTheCopy) {
    const auto server = fakeServer(pngOf(solid(3, 2, qRgb(90, 90, 90))));
    const Picture source(solid(3, 2, qRgb(200, 0, 0)));
    const Picture grey = MakeGreyPicture(source, core::ImageServer(server));
    ASSERT_EQ(server->calls, std::vector<std::string>{"imh15"});
    // imh15(length, data, operation, amount1, amount2)
    ASSERT_EQ(server->lastArguments.size(), 5u);
    EXPECT_EQ(std::get<int32_t>(server->lastArguments[0]), static_cast<int32_t>(server->lastImage.size()));
    EXPECT_EQ(server->lastImage, source.fileBytes());
    EXPECT_EQ(std::get<std::string_view>(server->lastArguments[2]), "grayscale");
    EXPECT_EQ(std::get<int32_t>(server->lastArguments[3]), 0);
    EXPECT_EQ(std::get<int32_t>(server->lastArguments[4]), 0);
    EXPECT_EQ(grey.image().pixel(2, 1), qRgb(90, 90, 90));
}

TEST(GreyPicture, AnErrorResultFallsBackToTheLocalGreyCopy) {
    for (const char* answer : {"|_error_|Method imh15 is not implemented", "|_error_|"}) {
        const Picture grey =
            MakeGreyPicture(Picture(solid(2, 2, qRgb(255, 0, 0))), core::ImageServer(fakeServer(answer)));
        EXPECT_EQ(grey.image().pixel(1, 1), qRgb(76, 76, 76)) << answer;
    }
}

TEST(GreyPicture, BytesThatAreNoPictureReachTheCaller) {
    EXPECT_EQ(testsupport::errorNumberOf([] {
                  MakeGreyPicture(Picture(solid(2, 2, qRgb(255, 0, 0))), core::ImageServer(fakeServer("not an image")));
              }),
              481);
}
