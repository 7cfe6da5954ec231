// Pictures of a few kilobytes that would ask for minutes of work or
// gigabytes of memory in a step that reports no progress are refused
// before that step, saying why; pictures of the same kinds as cameras and
// drawing programs write them are read. A call whose caller cannot stop it
// ends at its deadline with the reason.
#include "imageserver/tests/HostilePictures.h"
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace lumexatest;

TEST(LumexaBounds, HostilePicturesAreRefusedBeforeTheWorkTheyAskForWithTheReason) {
    testsupport::TempDir dir;
    for (const HostilePicture& hostile : hostilePictures()) {
        SCOPED_TRACE(hostile.name);
        const std::string bytes = hostile.make();
        const std::string converted = call("imh07", {100, length(bytes), std::string_view("PNG"), sv(bytes)});
        EXPECT_EQ(converted.rfind("|_error_|", 0), 0u) << converted.substr(0, 300);
        if (!hostile.fileOnly) {
            EXPECT_NE(converted.find(hostile.reason), std::string::npos) << converted.substr(0, 300);
        }
        const std::string file = dir.file(std::string("hostile.") + hostile.extension);
        testsupport::writeFile(file, bytes);
        const std::string read = call("imh01", {sv(file), std::string_view("PNG")});
        EXPECT_NE(read.find(hostile.reason), std::string::npos) << read.substr(0, 300);
    }
}

TEST(LumexaBounds, PicturesWithTheTextProfilesAndFramesCamerasAndDrawingProgramsWriteAreRead) {
    for (const OrdinaryPicture& ordinary : ordinaryPictures()) {
        SCOPED_TRACE(ordinary.name);
        const std::string bytes = ordinary.make();
        const std::string converted = call("imh07", {100, length(bytes), std::string_view("PNG"), sv(bytes)});
        EXPECT_FALSE(isErrorResult(converted)) << converted.substr(0, 300);
    }
    // Of frames beyond the list limit, the first is read, from image data
    // and from a file.
    const std::string gif = animatedGif(3000);
    EXPECT_EQ(pixelAt(call("imh07", {100, length(gif), std::string_view("PNG"), sv(gif)}), 0, 0), kRed);
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("frames.gif"), gif);
    testing::internal::CaptureStdout();
    const std::string read = call("imh01", {sv(dir.file("frames.gif")), std::string_view("PNG")});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Destroying excess image frames! ..."), std::string::npos);
    EXPECT_EQ(pixelAt(read, 0, 0), kRed);
}

// A caller without a cancel flag could wait for ever: the call stops at its
// deadline, in the middle of ImageMagick's work or between the shapes of a
// drawing, and says why; a caller with a flag stops its call itself.
TEST(LumexaBounds, ACallWhoseCallerCannotStopItEndsAtItsDeadlineWithTheReason) {
    const std::string photo = encode(varied(1500, 1000), "PNG");
    const std::string circles =
        drawing(1000, 1000, repeated("<circle cx=\"500\" cy=\"500\" r=\"500\" fill=\"red\" stroke=\"blue\"/>", 50));
    {
        const testsupport::ScopedEnvironmentVariable shortDeadline("TESSELO_SERVER_CALL_SECONDS", "0.2");
        const std::string stopped = "|_error_|Stopped: the picture took longer than 0.2 seconds to work on";
        EXPECT_EQ(call("imh15", {length(photo), sv(photo), std::string_view("oil"), 20, 0}), stopped);
        EXPECT_EQ(call("imh07", {100, length(circles), std::string_view("PNG"), sv(circles)}), stopped);
        EXPECT_EQ(call("imh10", {length(circles), sv(circles)}), stopped);
    }
    {
        const testsupport::ScopedEnvironmentVariable noTime("TESSELO_SERVER_CALL_SECONDS", "0");
        const std::string small = png(30, 20);
        EXPECT_EQ(call("imh15", {length(small), sv(small), std::string_view("oil"), 2, 0}),
                  "|_error_|Stopped: the picture took longer than 0 seconds to work on");
        // A caller that handed a flag has no deadline.
        installedServer();
        const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
        const AutomationCancelFlag never{nullptr, [](const void*) -> int32_t { return 0; }};
        ASSERT_EQ(object.get()->functions->watchCancelFlag(object.get(), &never), AUTOMATION_OK);
        EXPECT_EQ(sizeOf(object.call("imh15", {length(small), sv(small), std::string_view("oil"), 2, 0})),
                  (std::pair<size_t, size_t>{30, 20}));
    }
    // A longer time asked for does not lengthen the deadline; the next call
    // works.
    const testsupport::ScopedEnvironmentVariable longer("TESSELO_SERVER_CALL_SECONDS", "100000");
    EXPECT_EQ(sizeOf(call("imh07", {100, length(circles), std::string_view("PNG"), sv(circles)})),
              (std::pair<size_t, size_t>{1000, 1000}));
}
