// The watermark dialog's marks read apart from any widget: a portfolio's
// pictures decoded through the server, a portfolio file read or refused.
#include "artwork/model/WatermarkReading.h"

#include "core/model/clsMemMan.h"
#include "core/services/Job.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/TempDir.h"

#include <QColor>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using core::Variant;

namespace {

// A portfolio of the items given (caption, image text), art work when the
// caption sorts first.
clsMemMan portfolioOf(std::initializer_list<std::pair<const char*, std::string>> items) {
    clsMemMan portfolio;
    portfolio.Columns(5);
    portfolio.SetVariable("$$Header$$", {"Portfolio", "1.0", "", int16_t{0}, int16_t{0}});
    bool first = true;
    for (const auto& [caption, image] : items) {
        portfolio.SetVariable(caption, {image, "", caption, std::exchange(first, false), int16_t{0}});
    }
    return portfolio;
}

struct WatermarkReadingTest : testing::Test {
    WatermarkReadingTest() {
        // The server hands image text back as it came: a bitmap stands for
        // itself, anything else is no picture.
        server->respond = [](const testsupport::RecordingImageServer::Call& call) { return call.text(3); };
    }

    std::shared_ptr<testsupport::RecordingImageServer> server = std::make_shared<testsupport::RecordingImageServer>();
    testsupport::TempDir dir;
};

} // namespace

TEST_F(WatermarkReadingTest, EachItemsPictureIsDecodedThroughTheServersBitmapInNameOrder) {
    clsMemMan portfolio = portfolioOf({{"zebra", testsupport::imageBytes("BMP", 30, 20, Qt::red)},
                                       {"Apple", testsupport::imageBytes("BMP", 10, 40, Qt::blue)},
                                       {"mango", "not a picture"},
                                       {"empty", ""}});
    std::vector<std::pair<int32_t, int32_t>> heard;
    const std::vector<artwork::WatermarkMark> marks = artwork::DecodeWatermarks(
        portfolio, core::ImageServer(server), [&](int32_t k, int32_t n) { heard.emplace_back(k, n); });

    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].caption, "Apple");
    EXPECT_EQ(marks[0].picture.image().size(), QSize(10, 40));
    EXPECT_EQ(marks[0].asArtWork, "False");
    EXPECT_EQ(marks[1].caption, "empty");
    EXPECT_TRUE(marks[1].picture.isEmpty());
    EXPECT_EQ(marks[2].caption, "mango");
    EXPECT_TRUE(marks[2].picture.isEmpty()) << "the server's answer is no picture";
    EXPECT_EQ(marks[3].caption, "zebra");
    EXPECT_EQ(marks[3].picture.image().size(), QSize(30, 20));
    EXPECT_EQ(marks[3].asArtWork, "True");
    EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(server->described(), (std::vector<std::string>{"imh07(100, len, BMP, @in)", "imh07(100, len, BMP, @in)",
                                                             "imh07(100, len, BMP, @in)"}))
        << "no call for an empty image";

    server->failingCall = server->calls.size() + 1;
    EXPECT_TRUE(artwork::DecodeWatermarks(portfolio, core::ImageServer(server))[0].picture.isEmpty())
        << "the server's error";
}

TEST_F(WatermarkReadingTest, AFileIsReadOrRefusedSayingWhy) {
    const std::string rose = testsupport::imageBytes("BMP", 12, 8, Qt::green);
    ASSERT_TRUE(portfolioOf({{"rose", rose}}).Cache(dir.file("rose.vjPort")));
    clsMemMan wall;
    wall.Columns(5);
    wall.SetVariable("$$Header$$", {"Mosaic", "1.0", "", int16_t{0}, int16_t{0}});
    ASSERT_TRUE(wall.Cache(dir.file("wall.vjPort")));
    testsupport::writeFile(dir.path() / "noise.vjPort", "no store at all");

    const artwork::WatermarkReading read =
        artwork::ReadWatermarkFile(dir.file("rose.vjPort"), core::ImageServer(server));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().caption, "rose");
    EXPECT_EQ(read->front().picture.image().size(), QSize(12, 8));

    const std::pair<const char*, const char*> refused[] = {
        {"gone.vjPort", "The document is empty."},
        {"noise.vjPort", "Invalid file format"},
        {"wall.vjPort", "The document is not a Portfolio."},
    };
    for (const auto& [name, reason] : refused) {
        const artwork::WatermarkReading reading = artwork::ReadWatermarkFile(dir.file(name), core::ImageServer(server));
        EXPECT_TRUE(reading.IsRefused()) << name;
        EXPECT_EQ(reading.Reason(), reason) << name;
    }
}

// A mark's picture may be a camera's photo: its decoding asks the job's
// stop a band of rows at a time, and a stop there ends the marks' reading.
TEST_F(WatermarkReadingTest, ThePicturesDecodingStopsWithTheJob) {
    clsMemMan portfolio = portfolioOf({{"tall", testsupport::imageBytes("BMP", 4, 1000, Qt::red)}});
    for (const int stopAt : {1, 3}) {
        int asked = 0;
        EXPECT_THROW(artwork::DecodeWatermarks(portfolio, core::ImageServer(server), {},
                                               [&] { return ++asked >= stopAt; }),
                     modMain::JobCancelled)
            << stopAt;
        EXPECT_EQ(asked, stopAt) << "nothing decoded after the stop";
    }
}

// What the row hook throws (a job's stop) ends the read before any picture
// is decoded.
TEST_F(WatermarkReadingTest, TheRowHookStopsTheReadOfTheFile) {
    ASSERT_TRUE(portfolioOf({{"rose", testsupport::imageBytes("BMP", 12, 8, Qt::green)}}).Cache(dir.file("a.vjPort")));
    struct Stopped {};
    bool decoded = false;
    EXPECT_THROW(artwork::ReadWatermarkFile(
                     dir.file("a.vjPort"), core::ImageServer(server), [] { throw Stopped{}; },
                     [&](int32_t, int32_t) { decoded = true; }),
                 Stopped);
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(server->calls.empty());
}
