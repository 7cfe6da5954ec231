#pragma once

#include "imaging/picturebox/ZbpictureBox.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/Screen.h"
#include "testsupport/RecordingImageServer.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace pictureboxtest {

// The fake image server's answers, made with Qt: imh07 re-encodes image
// text in the format asked for (an ErrorResult for text that is no
// picture), imh08 scales it to the size asked for (BMP), imh10 describes
// what Qt reads. Any other call fails the running test.
std::string fakeServerAnswer(const testsupport::RecordingImageServer::Call& call);

// A picture of width x height pixels, left half one colour and right half
// another, so stretching and cutting show.
platform::gui::Picture twoColourPicture(int width, int height, QColor left = Qt::red, QColor right = Qt::blue);

// A shown host (a window of its own) holding one picture box that reaches
// the fake image server; 15 twips per pixel.
class PictureBoxTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    imaging::PictureArea& picMain() const { return *box->findChild<imaging::PictureArea*>("picMain"); }
    imaging::CaptionBox& txtCaption() const { return *box->findChild<imaging::CaptionBox*>("txtCaption"); }
    imaging::SelectBox& chkSelect() const { return *box->findChild<imaging::SelectBox*>("chkSelect"); }
    // Makes the host the active window, so focus moves as a user's would.
    void activate();

    std::shared_ptr<testsupport::RecordingImageServer> server;
    std::unique_ptr<QWidget> host;
    ZbpictureBox* box = nullptr;
};

} // namespace pictureboxtest
