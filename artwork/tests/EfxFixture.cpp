/*
 * Builds the Art Work page for the tests on either recording or real image servers, and answers
 * the modal commit dialog for them. In the recording set-up each server is wrapped in a stoppable
 * one, and both are put into the page context before the page is made from it. Errors the page
 * reports come back through callbacks into the fixture's vectors, so the page must not outlive the
 * fixture. The twips scale is global state, set by the constructor and put back to 0 once the page
 * is gone.
 */
#include "artwork/tests/EfxFixture.h"

#include "artwork/frmExfCommit.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"

#include <QApplication>
#include <QTimer>

namespace efxtest {

std::string sizedAnswer(const testsupport::RecordingImageServer::Call& call) {
    // The size asked for is in arguments 0 and 4. The image to hand back is argument 3 for imh07
    // and argument 1 for the other methods.
    if (call.method == "imh08")
        return testsupport::imageBytes("BMP", call.whole(4), call.whole(0), Qt::darkCyan);
    if (call.method == "imh07")
        return call.text(3);
    return call.text(1);
}

std::string redBlueDesign(int width, int height) {
    std::string text = "Width=" + std::to_string(width) + "\r\nHeight=" + std::to_string(height);
    for (int y = 1; y <= height; ++y) {
        text += "\r\nRow" + std::to_string(y) + "=";
        // With an odd width the division rounds down and blue gets the extra cell: width 5 gives 2
        // red and 3 blue.
        for (int x = 0; x < width; ++x)
            text += std::string(x > 0 ? "," : "") + (x < width / 2 ? "#FF0000" : "#0000FF");
    }
    return text;
}

EfxTest::EfxTest() { platform::gui::setTwipsPerPixel(15); }

EfxTest::~EfxTest() {
    page.reset();
    platform::gui::setTwipsPerPixel(0);
}

EfxServices EfxTest::services() {
    EfxServices services;
    services.screenSize = [this] { return screen; };
    services.reportError = [this](int16_t code, const std::vector<core::Variant>& details) {
        // Both vectors grow together, so reasons[i] belongs to reported[i].
        reported.push_back(code);
        reasons.push_back(details.empty() ? std::string() : details.front().toString());
    };
    return services;
}

void EfxTest::makePage() {
    imageObjects = std::make_shared<testsupport::RecordingImageServer>();
    imageObjects->respond = sizedAnswer;
    chain = std::make_shared<testsupport::RecordingImageServer>();
    chain->respond = sizedAnswer;
    imageObjectsStop = std::make_shared<testsupport::StoppableImageServer>(imageObjects);
    chainStop = std::make_shared<testsupport::StoppableImageServer>(chain);
    pageContext.context.imageServers.perCall = core::ImageServer(imageObjectsStop);
    pageContext.context.imageServers.kept = [this](const std::atomic<bool>& stop) {
        // Read at each request, so a test can set it after makePage. A refused object is not
        // counted.
        if (chainObjectFails)
            throw RunTimeError(429, "ActiveX component can't create object");
        ++chainObjects;
        return core::ImageServer(chainStop->watching(stop));
    };
    page = MakeArtWorkPage(pageContext.context, services());
}

void EfxTest::makePageOnBuiltServer() {
    ASSERT_TRUE(testsupport::registerBuiltImageServer());
    page = MakeArtWorkPage(pageContext.context, services());
}

void withCommitDialog(const std::function<void(frmExfCommit&)>& answer, const std::function<void()>& action) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<frmExfCommit*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before answering, so that no further tick answers again while the dialog closes.
        poll.stop();
        answer(*dialog);
    });
    poll.start(1);
    action();
    // The timer stops only when a dialog was answered, so one still running means that action
    // opened none.
    EXPECT_FALSE(poll.isActive()) << "the commit dialog never showed";
}

} // namespace efxtest
