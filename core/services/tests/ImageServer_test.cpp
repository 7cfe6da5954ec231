/*
 * Checks how the client turns a method's arguments into a call on the wire, and the wire's answer
 * into an outcome. Where the exact call or answer matters, a recording fake stands behind
 * core::ImageServer; two tests use the server the build made, which they register before the first
 * call. Outcomes are compared as strings: textOf gives the text, endOf how the call ended, such as
 * "done", "cancelled" or "failed: Bad image".
 */
#include "core/services/ImageServer.h"

#include "platform/RunTimeError.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/Outcomes.h"
#include "testsupport/RecordingImageServer.h"

#include <QBuffer>
#include <QImage>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Argument = testsupport::RecordingImageServer::Argument;
using testsupport::endOf;
using testsupport::textOf;

namespace {

// Makes a std::string of the literal, so that expected arguments are compared as text and not as
// pointers.
Argument t(const char* text) { return std::string(text); }

} // namespace

// The marker "|_error_|" must be whole and at the very start: its first eight characters alone, or
// a space before it, make an ordinary text. The cancelled result is matched in full, so further
// words after "cancelled" make it a different error.
TEST(ImageServerClient, ErrorResultsAreRecognisedByTheirFirstNineCharacters) {
    EXPECT_TRUE(core::isErrorResult("|_error_|Bad image"));
    EXPECT_TRUE(core::isErrorResult("|_error_|"));
    EXPECT_FALSE(core::isErrorResult("|_error_"));
    EXPECT_FALSE(core::isErrorResult(" |_error_|x"));
    EXPECT_FALSE(core::isErrorResult(""));
    EXPECT_EQ(core::errorDetail("|_error_|Bad image"), "Bad image");
    EXPECT_EQ(core::errorDetail("type=PNG"), "");
    EXPECT_EQ(core::errorResult("Missing"), "|_error_|Missing");
    EXPECT_TRUE(core::isCancelledResult("|_error_|cancelled"));
    EXPECT_FALSE(core::isCancelledResult("|_error_|cancelled early"));
    EXPECT_FALSE(core::isCancelledResult("cancelled"));
}

TEST(ImageServerClient, MethodsPassTheirArgumentsInTheServersOrderWithTheImagesLengths) {
    auto fake = std::make_shared<testsupport::RecordingImageServer>("answer");
    core::ImageServer server(fake);
    struct Case {
        std::function<std::string()> call;
        const char* method;
        std::vector<Argument> expected;
        // What the outcome reads as: the fake's answer for methods that give a text, "done" for
        // those that write a file and have no text to give.
        const char* answer = "answer";
    };
    // The zero byte in the middle shows that image data travels by length. Were it treated as a C
    // string, it would end after "ab" and the expected length of 5 would not match.
    const std::string data("ab\0cd", 5);
    // Expected arguments stand in the wire's order, which is not the client's: resize is given
    // width 40 and height 30, but sends 30 first and 40 last. The 5 that goes with data is its
    // length, which the client adds by itself.
    const Case cases[] = {
        {[&] { return textOf(server.readFile("p", "BMP")); }, "imh01", {t("p"), t("BMP")}},
        {[&] { return endOf(server.writeFile("p", data, 90)); }, "imh02", {5, t("p"), data, 90}, "done"},
        {[&] { return textOf(server.convert(100, "BMP", data)); }, "imh07", {100, 5, t("BMP"), data}},
        {[&] { return textOf(server.resize(data, {.width = 40, .height = 30, .mode = 1})); },
         "imh08",
         {30, 5, data, 1, 40}},
        {[&] { return textOf(server.imageInfo(data)); }, "imh10", {5, data}},
        {[&] { return textOf(server.convertWithSettings(data, "TIFF", 2, 6, 8, 7)); },
         "imh13",
         {data, t("TIFF"), 2, 6, 5, 8, 7}},
        {[&] { return endOf(server.writeFileCompressed("p", data, 90, 7)); },
         "imh17",
         {5, t("p"), data, 90, 7},
         "done"},
        {[&] { return textOf(server.convertCompressed(90, "TIFF", data, 7)); }, "imh18", {90, 5, t("TIFF"), data, 7}},
        {[&] {
             // The hidden text and the overlay are left out, so they go as empty texts. After the
             // three texts come the four lengths 5, 1, 0, 0 for image, mark, hidden and overlay,
             // then style, left, top and transparency.
             return textOf(server.watermark(data, {.mark = "m", .style = 1, .left = 2, .top = 3, .transparency = 4}));
         },
         "imh04",
         {data, t("m"), t(""), t(""), 5, 1, 0, 0, 1, 2, 3, 4}},
        {[&] {
             // Texts of different lengths show that each length belongs to its own text: 2 for
             // "mk", 1 for "h", 3 for "ovl". The hidden text goes before the overlay on the wire,
             // although the options name them the other way round.
             return textOf(server.watermark(data, {.mark = "mk",
                                                   .style = 5,
                                                   .left = -1,
                                                   .top = 7,
                                                   .transparency = 50,
                                                   .overlay = "ovl",
                                                   .hidden = "h"}));
         },
         "imh04",
         {data, t("mk"), t("h"), t("ovl"), 5, 2, 1, 3, 5, -1, 7, 50}},
        {[&] {
             // The two 2s in the expected list differ in meaning: the first is the length of "ov",
             // the second the border size. The largest width and height, named first in the
             // options, go last.
             return textOf(server.thumbnail(data, {.maxWidth = 120,
                                                   .maxHeight = 90,
                                                   .captionSpace = 20,
                                                   .canvasColor = "white",
                                                   .borderSize = 2,
                                                   .borderColor = "black",
                                                   .frameSize = 10,
                                                   .frameColor = "gray",
                                                   .overlay = "ov",
                                                   .reserved1 = 1,
                                                   .reserved2 = 77}));
         },
         "imh03",
         {data, 5, t("ov"), 2, 20, t("white"), 2, t("black"), 10, t("gray"), 1, 77, 120, 90}},
        {[&] {
             // Switches travel as the numbers 1 and 0, each ahead of its own settings: 1, -90 for
             // the swirl, 0 for the implode, 1 for the negate, then 1, 8, 1 for the edge. The next
             // case leaves all effects out and expects zeros in their places, so the argument
             // count stays the same.
             return textOf(server.resizeWithEffects(data, {.width = 300,
                                                           .height = 400,
                                                           .mode = 2,
                                                           .swirl = true,
                                                           .swirlDegrees = -90,
                                                           .implode = false,
                                                           .negate = true,
                                                           .edge = true,
                                                           .edgeSize = 8,
                                                           .edgeRaised = true}));
         },
         "imh16",
         {400, 5, data, 2, 300, 1, -90, 0, 1, 1, 8, 1}},
        {[&] { return textOf(server.resizeWithEffects(data, {.width = 3, .height = 4, .mode = 0})); },
         "imh16",
         {4, 5, data, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
        {[&] { return textOf(server.effectWithArguments(data, "raise", "", 4.9, 4.9, 1)); },
         "imh19",
         {5, data, t("raise"), t(""), 4.9, 4.9, 1.0}},
        {[&] { return textOf(server.fileInfo(2, "p")); }, "imh12", {2, t("p")}},
    };
    // One fake serves all cases and keeps adding to its calls, so the latest entry is the one to
    // compare. The call has to run first, as it makes that entry.
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.answer) << c.method;
        EXPECT_EQ(fake->calls.back().method, c.method);
        EXPECT_EQ(fake->calls.back().arguments, c.expected) << c.method;
    }
}

TEST(ImageServerClient, AutomationFailuresFailWithTheirDescription) {
    auto fake = std::make_shared<testsupport::RecordingImageServer>();
    // The fake throws as a failing automation call would. The client must catch this and keep the
    // description, without the number 438, as the reason of a failed outcome.
    fake->respond = [](const testsupport::RecordingImageServer::Call& call) -> std::string {
        throw RunTimeError(438, "Object doesn't support this property or method: " + call.method);
    };
    core::ImageServer server(fake);
    EXPECT_EQ(endOf(server.convert(100, "BMP", "x")), "failed: Object doesn't support this property or method: imh07");
    EXPECT_EQ(endOf(server.writeFile("p", "x", 90)), "failed: Object doesn't support this property or method: imh02");

    // No server registered in this process's registry.
    core::ImageServer unregistered;
    EXPECT_EQ(endOf(unregistered.imageInfo("x")),
              "failed: Can't create object: \"Lumexa.clsLumexa\" is not registered");
}

// The wire's ErrorResult is read once, in the client: the server's
// "cancelled" is the cancelled outcome, any other ErrorResult fails with
// the detail after the marker, in both forms of an image's result and for
// the methods that write a file or give a text. Nothing else on the wire is
// a failure.
TEST(ImageServerClient, TheWiresErrorResultsBecomeTheOutcomeOfEveryKindOfMethod) {
    // Pairs a raw answer with the ending expected from every method tried below. An empty detail
    // still fails, and the bare word "cancelled" without the marker is ordinary text, so that call
    // is done.
    struct Case {
        const char* wire;
        const char* expected;
    };
    const Case cases[] = {
        {"|_error_|Bad image", "failed: Bad image"},
        {"|_error_|", "failed: "},
        {"|_error_|cancelled", "cancelled"},
        {"|_error_|cancelled early", "failed: cancelled early"},
        {"cancelled", "done"},
        {" |_error_|x", "done"},
        {"", "done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        core::ImageServer server(std::make_shared<testsupport::RecordingImageServer>(c.wire));
        EXPECT_EQ(endOf(server.convert(100, "BMP", "x")), c.expected);
        // The ImageBytes form is tried beside the text form because it gets its answer from the
        // connection by another call, callForBytes.
        EXPECT_EQ(endOf(server.convert<core::ImageBytes>(100, "BMP", "x")), c.expected);
        EXPECT_EQ(endOf(server.imageInfo("x")), c.expected);
        EXPECT_EQ(endOf(server.signature("p")), c.expected);
        EXPECT_EQ(endOf(server.hidePicture("m", "r", 90, "i")), c.expected);
        EXPECT_EQ(endOf(server.writeFileInfoReport("p", "r")), c.expected);
    }
    core::ImageServer server(std::make_shared<testsupport::RecordingImageServer>("BM bytes"));
    EXPECT_EQ(textOf(server.convert(100, "BMP", "x")), "BM bytes");
    EXPECT_EQ(textOf(server.convert<core::ImageBytes>(100, "BMP", "x")), "BM bytes");
}

// A result asked for as ImageBytes stays in the buffer the connection
// handed over, through the outcome and out of it: no copy of a photo's bytes.
TEST(ImageServerClient, AnImageAskedForAsImageBytesStaysInTheConnectionsBuffer) {
    // A connection whose two ways of answering can be told apart: the text call gives "copied",
    // while callForBytes gives a view into a buffer it shares. The test keeps hold of the
    // connection, and so can compare addresses with that buffer afterwards.
    struct Handing : core::ImageServerConnection {
        std::shared_ptr<const std::string> buffer = std::make_shared<const std::string>(size_t{1} << 20, 'B');
        std::string call(std::string_view, std::span<const platform::AutomationValue>) override { return "copied"; }
        core::ImageBytes callForBytes(std::string_view, std::span<const platform::AutomationValue>) override {
            return core::ImageBytes(buffer, *buffer);
        }
    };
    auto connection = std::make_shared<Handing>();
    platform::Outcome<core::ImageBytes> result =
        core::ImageServer(connection).effect<core::ImageBytes>("x", "flop", 0, 0);
    ASSERT_TRUE(result) << endOf(result);
    // Equal addresses, not just equal bytes, prove that nothing was copied.
    EXPECT_EQ(result->bytes().data(), connection->buffer->data());
    // Moving the value out of the outcome must hand over the same buffer too.
    const std::optional<core::ImageBytes> taken = std::move(result).Value();
    EXPECT_EQ(taken->bytes().data(), connection->buffer->data());
}

// An image too large for the wire's 32-bit lengths fails before any call.
// The test passes a view of that length over a small buffer: no byte past
// the view's start is read.
TEST(ImageServerClient, ImagesOfTwoGibibytesOrMoreFailBeforeAnyCall) {
    auto fake = std::make_shared<testsupport::RecordingImageServer>("answer");
    core::ImageServer server(fake);
    const char byte = 0;
    // The length is 2147483648, one more than the largest signed 32-bit number, so this is the
    // smallest size that must be refused.
    const std::string_view huge(&byte, size_t{1} << 31);
    const std::string expected = "failed: Image data of 2 GiB or more cannot be passed to the image server";
    EXPECT_EQ(endOf(server.convert<core::ImageBytes>(100, "BMP", huge)), expected);
    EXPECT_EQ(endOf(server.writeFile("p", huge, 90)), expected);
    EXPECT_EQ(endOf(server.imageInfo(huge)), expected);
    // The image itself is tiny here; the mark is the oversized part, so the limit has to be
    // checked for each piece of image data and not just for the first.
    EXPECT_EQ(endOf(server.watermark("x", {.mark = huge, .style = 0, .left = 0, .top = 0, .transparency = 0})),
              expected);
    EXPECT_TRUE(fake->calls.empty());
}

// The server as built: registered by the build's own registration tool into
// this process's registry, created by its identifier, called by name.
TEST(ImageServerClient, TheBuiltServerIsFoundByItsIdentifier) {
    // The registration must come before the server is used, since the default ImageServer finds
    // its object through this process's registry.
    ASSERT_TRUE(testsupport::registerBuiltImageServer());

    core::ImageServer server;
    const std::string png = testsupport::imageBytes("PNG", 5, 3, QColor(200, 30, 60));
    const platform::Outcome<std::string> info = server.imageInfo(png);
    ASSERT_TRUE(info) << endOf(info);
    // rfind with position 0 can match at the start alone, which makes this a test of the prefix;
    // whatever the server adds after the height is left open.
    EXPECT_EQ(info->rfind("type=PNG|width=5|height=3|", 0), 0u) << *info;
    const platform::Outcome<std::string> converted = server.convert(100, "BMP", png);
    ASSERT_TRUE(converted) << endOf(converted);
    const std::string& bmp = *converted;
    QImage decoded = QImage::fromData(QByteArray(bmp.data(), static_cast<qsizetype>(bmp.size())), "BMP");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(5, 3));
    // PNG and BMP both keep colours exactly, so the pixel can be compared without a tolerance.
    EXPECT_EQ(decoded.pixelColor(2, 1), QColor(200, 30, 60));
    EXPECT_EQ(textOf(server.imageInfo("not an image at all")), ""); // undecodable bytes describe as nothing
}

// A job's server: each call's object (a new one per call, or the one kept)
// watches the job's stop flag and stops part-way once it is set; the kept
// object serves again once the flag is cleared. A connection that cannot
// stop a call part-way is used as it is.
TEST(ImageServerClient, CallsWatchingAStopFlagStopPartWayAndTheKeptObjectServesOn) {
    ASSERT_TRUE(testsupport::registerBuiltImageServer());
    QImage grain(2000, 1500, QImage::Format_RGB32);
    // Gives neighbouring pixels different colours, so the picture has detail all over. At x = 40,
    // y = 1 the colour is (24, 13, 41), as 40 * 7 = 280 leaves 24 after 256 is taken off.
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    grain.save(&buffer, "JPEG");
    const std::string photo(encoded.constData(), static_cast<size_t>(encoded.size()));
    const std::string small = testsupport::imageBytes("PNG", 5, 3, QColor(200, 30, 60));

    struct Case {
        const char* what;
        // Takes the flag by reference, and the server it makes goes on watching that flag, so the
        // flag must outlive the server.
        std::function<core::ImageServer(const std::atomic<bool>&)> make;
    };
    const Case cases[] = {
        {"a new object per call", [](const std::atomic<bool>& stop) { return core::ImageServer().watching(stop); }},
        {"a kept object",
         [](const std::atomic<bool>& stop) {
             // The kept connection is given the flag's address when it is made, whereas the case
             // above adds the flag to a finished server through watching.
             return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(platform::Registry(), &stop));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the server, and therefore destroyed after it.
        std::atomic<bool> stop = false;
        core::ImageServer server = c.make(stop);
        // Painting the photo takes seconds; the flag is set part-way.
        std::thread job([&] {
            // The wait lets the effect below get under way on the test's own thread. The result is
            // "cancelled" only if painting lasts longer than these 100 milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop = true;
        });
        EXPECT_EQ(endOf(server.effect(photo, "oil", 5, 0)), "cancelled");
        // A thread must be joined before its object is destroyed, or the program is terminated.
        // Joining here also means that the flag is not written again after it is cleared below.
        job.join();
        EXPECT_EQ(endOf(server.imageInfo(small)), "cancelled") << "every call while the flag stays set";
        // Clearing the flag is all it takes to use the same server again; no new one is made.
        stop = false;
        EXPECT_EQ(textOf(server.imageInfo(small)).rfind("type=PNG|width=5|height=3|", 0), 0u);
    }

    // The fake has no way to stop a call, so even a flag that is set from the start changes
    // nothing: the call goes through once and its answer comes back.
    auto fake = std::make_shared<testsupport::RecordingImageServer>("answer");
    const std::atomic<bool> stop = true;
    EXPECT_EQ(textOf(core::ImageServer(fake).watching(stop).imageInfo(small)), "answer");
    EXPECT_EQ(fake->calls.size(), 1u);
}
