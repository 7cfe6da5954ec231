#include "artwork/tests/PresentationFixture.h"

#include "artwork/frmWatermark.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"

#include <QColor>

namespace presentationtest {

// Answers with pictures whose size or colour shows the arguments sent; a method not named here
// gets an empty string.
std::string fakeAnswer(const testsupport::RecordingImageServer::Call& call) {
    if (call.method == "imh08")
        return testsupport::imageBytes("BMP", call.whole(4), call.whole(0), Qt::darkCyan);
    if (call.method == "imh03") {
        // A negative caption space counts as none: a height of 100 with a space of 20 gives 120
        // rows, with -5 it gives 100.
        const int captionSpace = std::max(0, call.whole(4));
        return testsupport::imageBytes("BMP", call.whole(12), call.whole(13) + captionSpace,
                                       QColor(QString::fromStdString(call.text(5))));
    }
    if (call.method == "imh04") {
        QImage cover = testsupport::decodedImage(call.text(0));
        // Marks the corner pixel with the argument as a hue, 60 degrees a step: 2 gives 120, pure
        // green. Values 0 to 5 stay within the hue circle.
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
        // Green rises by 30 a name, so each picture differs; nine names reach 240, and a tenth
        // would pass the colour limit of 255.
        const std::string image = testsupport::imageBytes("BMP", 40, 20, QColor(200, shade, 40));
        store->SetVariable(name, {image, "", name, shade % 2 == 0, ""});
        shade += 30;
    }
    return store;
}

PresentationTest::PresentationTest() { platform::gui::setTwipsPerPixel(15); }

PresentationTest::~PresentationTest() {
    // The page goes while the screen scale is still set; left to the member's own destruction, it
    // would outlive the reset below.
    page.reset();
    platform::gui::setTwipsPerPixel(0);
}

PresentationServices PresentationTest::services() {
    PresentationServices services;
    // The callbacks hold this fixture's address, so the page must not outlive it. Only the first
    // detail is kept, as text, or "" when there is none.
    services.reportError = [this](int16_t code, const std::vector<core::Variant>& details) {
        reported.push_back({code, details.empty() ? std::string() : details[0].toString()});
    };
    services.fontFamilies = [this] { return fonts; };
    services.writeStore = [this](clsMemMan& store, const std::string& path) {
        // A write that fails as a full disk or a lost folder would: the
        // store's own writer, pointed below a file.
        return writeFails ? store.Cache("/dev/null/" + path) : store.Cache(path);
    };
    services.now = [] { return core::Date{45123.25}; };
    services.showWatermarkDialog = [this](frmWatermark& dialog) {
        // Counted even when no inDialog is set, in which case the dialog returns at once,
        // untouched.
        ++dialogsShown;
        if (inDialog)
            inDialog(dialog);
    };
    return services;
}

void PresentationTest::makePage() {
    server = std::make_shared<testsupport::RecordingImageServer>();
    // Set before the page is built, so that calls from its constructor are answered too.
    server->respond = fakeAnswer;
    PresentationServices fakes = services();
    fakes.imageServer = core::ImageServer(server);
    page = std::make_unique<Presentation>(PresentationRoles{window, window, window, window, window}, std::move(fakes));
}

void PresentationTest::makePageOnBuiltServer() {
    // A failure here leaves only this function: page stays as it was and the calling test runs on
    // unless it checks.
    ASSERT_TRUE(testsupport::registerBuiltImageServer());
    page = std::make_unique<Presentation>(PresentationRoles{window, window, window, window, window}, services());
}

} // namespace presentationtest
