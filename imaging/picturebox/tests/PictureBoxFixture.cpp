/*
 * Gives the picture box tests a shown host with one box, whose server calls are answered by Qt's
 * own image code. SetUp fixes the scale and installs the fake answers before it builds the box,
 * and TearDown takes things down in reverse.
 */
#include "PictureBoxFixture.h"

#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"

#include <QPainter>
#include <QTest>

namespace pictureboxtest {

std::string fakeServerAnswer(const testsupport::RecordingImageServer::Call& call) {
    if (call.method == "imh07") {
        const QImage image = testsupport::decodedImage(call.text(3));
        if (image.isNull())
            return core::errorResult("no decode delegate for this image format");
        return testsupport::imageBytes(call.text(2).c_str(), image);
    }
    if (call.method == "imh08") {
        const QImage image = testsupport::decodedImage(call.text(2));
        if (image.isNull())
            return core::errorResult("no decode delegate for this image format");
        // Argument 4 is the width and argument 0 the height; scaled() stretches to exactly that
        // size.
        return testsupport::imageBytes("BMP", image.scaled(call.whole(4), call.whole(0)));
    }
    if (call.method == "imh10")
        return testsupport::imageInfoText(call.text(1));
    ADD_FAILURE() << "unexpected server call " << call.method;
    return core::errorResult("unexpected call");
}

platform::gui::Picture twoColourPicture(int width, int height, QColor left, QColor right) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(right);
    // The unnamed painter ends with this statement, before the image is handed on. An odd width of
    // 5 gives 2 columns left and 3 right.
    QPainter(&image).fillRect(0, 0, width / 2, height, left);
    return platform::gui::Picture(image);
}

void PictureBoxTest::SetUp() {
    platform::gui::setTwipsPerPixel(15);
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = fakeServerAnswer;
    host = std::make_unique<QWidget>();
    host->resize(800, 600);
    box = new ZbpictureBox(host.get(), core::ImageServer(server));
    box->move(10, 10);
    host->show();
}

void PictureBoxTest::TearDown() {
    // Deletes the box too, as the host's child, while the scale is still 15.
    host.reset();
    platform::gui::setTwipsPerPixel(0);
}

void PictureBoxTest::activate() {
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), testsupport::GiveUpMs));
}

} // namespace pictureboxtest
