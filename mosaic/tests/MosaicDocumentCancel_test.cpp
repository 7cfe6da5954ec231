#include "core/ui/JobRunner.h"
#include "mosaic/model/tests/MosaicFixture.h"
#include "platform/BackgroundRelease.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <atomic>
#include <filesystem>

// The mosaic model's documents read and written as the window's jobs, which
// the user cancels with Escape while a step waits in the image server.
namespace {

using mosaictest::MosaicTest;

// Makes the server's next call wait until the Escape key, pressed on a page
// of the window's as soon as the call has begun, has gone to the window; the
// call then gives its answer.
class EscapeInACall {
public:
    explicit EscapeInACall(testsupport::RecordingImageServer& server)
        : escape_([this] {
              if (!calling_)
                  return false;
              QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
              QApplication::sendEvent(&page_, &press);
              pressed_ = true;
              return true;
          }) {
        server.respond = [this, answer = server.respond](const testsupport::RecordingImageServer::Call& call) {
            calling_ = true;
            jobtest::waitFor(pressed_);
            return answer(call);
        };
        page_.show();
    }
    bool pressed() const { return pressed_; }

private:
    std::atomic<bool> calling_ = false;
    std::atomic<bool> pressed_ = false;
    QWidget page_;
    jobtest::Poll escape_;
};

class MosaicDocumentOnTheWindowTest : public MosaicTest {
protected:
    MosaicDocumentOnTheWindowTest() { jobRun = modMain::WindowJobRun(&window, &window); }
};

// Letting go of the mosaic shown (thousands of tiles, the parents' pictures)
// and giving its memory back take longer than the window may stand still:
// New and an open over a mosaic do it off the window's thread, in the
// background.
TEST_F(MosaicDocumentOnTheWindowTest, TheMosaicLetGoIsFreedOffTheWindowsThread) {
    buildMosaic();
    const std::string file = saved();
    for (const bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "Open" : "New");
        testsupport::PixelsFreed freeing;
        QImage pixels = testsupport::solidImage(64, 64, Qt::green);
        // A parent's picture that says on which thread it is freed.
        ASSERT_TRUE(model->AddItem(platform::gui::Picture(testsupport::imageRecordingItsFreeing(pixels, freeing)), false));
        ASSERT_FALSE(freeing.done);

        if (opening)
            ASSERT_TRUE(model->OpenMosaic(file));
        else
            model->NewMosaic();

        platform::WaitForBackgroundReleases();
        EXPECT_TRUE(freeing.done);
        EXPECT_FALSE(freeing.onWindowThread);
        EXPECT_TRUE(window.enabled);
    }
}

TEST_F(MosaicDocumentOnTheWindowTest, AnOpeningCancelledWhileItsParentsAreReadChangesNothing) {
    buildMosaic();
    const std::string other = saved();
    const std::string kept = path("kept.vjMos");
    model->DeleteTile(0);
    ASSERT_TRUE(model->SaveMosaic(kept));
    const int16_t children = model->Children();
    model->setDirty(true);
    window.SetStatusText("Mosaic: kept.vjMos");
    errors.clear();

    // The first parent's conversion waits for the Escape key, which the
    // window takes while the reading runs.
    EscapeInACall escape(*readingServer);

    EXPECT_FALSE(model->OpenMosaic(other));
    EXPECT_TRUE(escape.pressed()) << "the window turned while the file was read";
    EXPECT_EQ(readingServer->calls.size(), 1u) << "the reading stopped after its step";
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(model->MosaicName(), kept);
    EXPECT_EQ(model->Parents(), 1);
    EXPECT_EQ(model->Children(), children);
    EXPECT_TRUE(model->Dirty());
    EXPECT_EQ(window.statusText, "Mosaic: kept.vjMos");
    EXPECT_TRUE(window.enabled);
}

TEST_F(MosaicDocumentOnTheWindowTest, ASaveCancelledWhileAParentIsConvertedWritesNothingAndChangesNothing) {
    buildMosaic();
    const std::string kept = saved();
    // A parent whose picture no save has converted yet, and a tile that a
    // save would number anew.
    addParent(Qt::green, 30, 20);
    model->TileToFront(2);
    const std::vector<std::string> orders = {value(0, "Order"), value(1, "Order"), value(2, "Order")};
    ASSERT_TRUE(model->Dirty());
    window.SetStatusText("Mosaic: saved.vjMos");
    errors.clear();

    // The new parent's conversion waits for the Escape key, which the
    // window takes while the save runs.
    EscapeInACall escape(*server);

    const std::string other = path("other.vjMos");
    EXPECT_FALSE(model->SaveMosaic(other));
    EXPECT_TRUE(escape.pressed()) << "the window turned while the parent was converted";
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(model->MosaicName(), kept);
    EXPECT_TRUE(model->Dirty());
    EXPECT_EQ((std::vector<std::string>{value(0, "Order"), value(1, "Order"), value(2, "Order")}), orders);
    EXPECT_EQ(window.statusText, "Mosaic: saved.vjMos");
    EXPECT_TRUE(window.enabled);
}

} // namespace
