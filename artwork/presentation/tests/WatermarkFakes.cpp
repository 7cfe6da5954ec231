/*
 * Answers image server calls from their own arguments and builds small portfolio stores for tests.
 * fakeAnswer picks a branch by method and reads arguments by position; a method without a branch
 * gets an empty string. portfolioFile writes what portfolioOf builds, so both give the same items.
 */
#include "artwork/presentation/tests/WatermarkFakes.h"

#include "testsupport/ImageBytes.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace presentationtest {

std::string fakeAnswer(const testsupport::RecordingImageServer::Call& call) {
    if (call.method == "imh08")
        return testsupport::imageBytes("BMP", call.whole(4), call.whole(0), Qt::darkCyan);
    if (call.method == "imh03") {
        // A negative caption space counts as none: 100 with -5 stays 100, with 20 it becomes 120.
        const int captionSpace = std::max(0, call.whole(4));
        return testsupport::imageBytes("BMP", call.whole(12), call.whole(13) + captionSpace,
                                       QColor(QString::fromStdString(call.text(5))));
    }
    if (call.method == "imh04") {
        QImage cover = testsupport::decodedImage(call.text(0));
        // Style 4 gives hue 240, so the pixel tells which style was asked for.
        cover.setPixelColor(0, 0, QColor::fromHsv(call.whole(8) * 60, 255, 255));
        return testsupport::imageBytes("BMP", cover);
    }
    if (call.method == "imh07")
        return call.text(3);
    if (call.method == "imh10")
        return testsupport::imageInfoText(call.text(1));
    return {};
}

std::shared_ptr<clsMemMan> portfolioOf(const std::vector<std::string>& names) {
    auto store = std::make_shared<clsMemMan>();
    store->Columns(5);
    store->SetVariable("$$Header$$", {"Portfolio", "1.0", core::Date{45000}, int16_t{0}, int16_t{0}});
    int shade = 0;
    for (const std::string& name : names) {
        const std::string image = testsupport::imageBytes("BMP", 40, 20, QColor(200, shade, 40));
        store->SetVariable(name, {image, "", name, shade % 2 == 0, ""});
        shade += 30;
    }
    return store;
}

std::string portfolioFile(const std::string& path, const std::vector<std::string>& names) {
    // The file is written inside the check; a failure is recorded, and the path is returned all
    // the same.
    EXPECT_TRUE(portfolioOf(names)->Cache(path)) << path;
    return path;
}

} // namespace presentationtest
