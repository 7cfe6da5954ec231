/*
 * Builds the page for the presentation tests and connects what it needs from outside to the
 * fixture's members. The lambdas in services() hold this and read the members when called, so a
 * test can change the fonts or make writes fail after the page exists. makePage puts a new
 * recording server into pageContext, while makePageOnBuiltServer uses the one already there, so a
 * test with its own server sets it first.
 */
#include "artwork/presentation/tests/PresentationFixture.h"

#include "artwork/presentation/frmWatermark.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"

#include <QColor>

namespace presentationtest {

PresentationTest::PresentationTest() { platform::gui::setTwipsPerPixel(15); }

PresentationTest::~PresentationTest() {
    // The page goes first, while the members its services refer to and the 15 twips per pixel are
    // still in place.
    page.reset();
    platform::gui::setTwipsPerPixel(0);
}

PresentationServices PresentationTest::services() {
    PresentationServices services;
    services.reportError = [this](int16_t code, const std::vector<core::Variant>& details) {
        reported.push_back({code, details.empty() ? std::string() : details[0].toString()});
    };
    services.fontFamilies = [this] { return fonts; };
    services.writeStore = [this](clsMemMan& store, const std::string& path,
                                 const std::function<void()>& betweenPieces) {
        if (beforeWrite)
            beforeWrite(betweenPieces);
        // A write that fails as a full disk or a lost folder would: the
        // store's own writer, pointed below a file.
        return store.Cache(writeFails ? "/dev/null/" + path : path, betweenPieces);
    };
    services.now = [] { return core::Date{45123.25}; };
    services.showWatermarkDialog = [this](frmWatermark& dialog) {
        ++dialogsShown;
        if (inDialog)
            inDialog(dialog);
    };
    return services;
}

void PresentationTest::makePage() {
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = fakeAnswer;
    PresentationServices fakes = services();
    pageContext.context.imageServers.perCall = core::ImageServer(server);
    page = MakePresentationPage(pageContext.context, std::move(fakes));
}

void PresentationTest::makePageOnBuiltServer() {
    ASSERT_TRUE(testsupport::registerBuiltImageServer());
    page = MakePresentationPage(pageContext.context, services());
}

} // namespace presentationtest
