/*
 * Builds the page with its surroundings replaced, and gives tests short ways to fill it and to
 * read the outcome. The constructor wires the image server, the error report, the clock and the
 * popup to members of the fixture, so whatever the page sends out ends up in lists a test can
 * compare. Parents and tiles are put straight into the model, while onTile and parentBox find
 * where real mouse events have to go. Input that needs an active window must wait until shown()
 * has run.
 */
#include "mosaic/tests/MosaicPageFixture.h"

#include "imaging/picturebox/ZbpictureBox.h"
#include "mosaic/model/tests/MosaicFixture.h"
#include "platform/gui/Screen.h"
#include "testsupport/GiveUp.h"
#include "testsupport/NamedControl.h"

#include <QTest>

namespace mosaictest {

MosaicPageTest::MosaicPageTest() {
    // The scale is global to the program, so it is set before the page exists and put back by the
    // destructor.
    platform::gui::setTwipsPerPixel(15);
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = testsupport::qtServerAnswer;
    readingStops = std::make_shared<testsupport::StoppableImageServer>(server);
    pageContext.context.imageServers = {.perCall = core::ImageServer(server),
                                        .kept = [this](const std::atomic<bool>& stop) {
                                            return core::ImageServer(readingStops->watching(stop));
                                        }};
    MosaicServices services = ProgramMosaicServices(pageContext.context);
    services.reportError = [this](int16_t code, const std::vector<core::Variant>& details) {
        errors.push_back(code);
        reasons.push_back(details.empty() ? std::string() : details.front().toString());
    };
    // The clock is read through the fixture at each call, so advanceClock takes effect at once.
    page = std::make_unique<Mosaic>(window, std::move(services), [this] { return now; });
    page->ShowPopup = [this](QMenu& menu, QPoint place) {
        popups.push_back(menu.objectName().toStdString());
        popupPlaces.push_back(place);
    };
    page->resize(900, 700);
}

MosaicPageTest::~MosaicPageTest() {
    // The page goes first, while the lists its callbacks write to still exist: popups and raised
    // are declared after it and would otherwise be destroyed before it.
    page.reset();
    platform::gui::setTwipsPerPixel(0);
}

void MosaicPageTest::shown() {
    page->show();
    page->activateWindow();
    // A failure here ends shown() before Initialize; when called from SetUp, it also keeps the
    // test's body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get(), testsupport::GiveUpMs));
    page->Initialize();
}

std::string MosaicPageTest::addParent(const QColor& colour, int width, int height) {
    model().AddItem(solidPicture(width, height, colour), false);
    return model().ParentSlots().at(static_cast<size_t>(model().Parents())).values.Values("ID");
}

int16_t MosaicPageTest::addTile(const std::string& id, const std::string& changes) {
    const int16_t index = model().AddTile(id);
    // -1 means the model refused the tile. Without changes the tile stays as AddTile made it.
    if (index == -1 || changes.empty())
        return index;
    MosaicValues wanted;
    wanted.setAllValues(changes);
    // Only these names are taken over, and an empty value is skipped: a test that wants an empty
    // Size sets it through the model.
    for (const char* name : {"Size", "Top", "Left", "Rotate", "Flip", "Flop"})
        if (const std::string given = wanted.Values(name); !given.empty())
            model().setTileValue(index, name, given);
    EXPECT_TRUE(model().RenderTile(index));
    return index;
}

QPoint MosaicPageTest::onTile(int16_t index, QPoint within) const {
    const QRect place = canvas().ShownPlace(index);
    EXPECT_FALSE(place.isEmpty()) << "tile " << index << " is not shown";
    return place.topLeft() + within;
}

ZbpictureBox& MosaicPageTest::parentBox(int16_t slot) {
    return testsupport::control<ZbpictureBox>(*page, "picTile", slot);
}

std::string MosaicPageTest::value(int16_t index, const std::string& name) {
    return model().TileSlots().at(static_cast<size_t>(index)).values().Values(name);
}

void MosaicPageTest::recordEvents() {
    // One kind of handler serves all the signals, because Qt lets a functor take fewer arguments
    // than the signal has.
    const auto note = [this](const char* name) { return [this, name] { raised.push_back(name); }; };
    Mosaic* p = page.get();
    QObject::connect(p, &Mosaic::Reserved, note("Reserved"));
    QObject::connect(p, &Mosaic::SendToGrid, note("SendToGrid"));
    QObject::connect(p, &Mosaic::SendToPresentation, note("SendToPresentation"));
    QObject::connect(p, &Mosaic::SendTo, note("SendTo"));
    QObject::connect(p, &Mosaic::Wondras, note("Wondras"));
    QObject::connect(p, &Mosaic::ResizeMosaic, note("ResizeMosaic"));
    QObject::connect(p, &Mosaic::FitMosaic, note("FitMosaic"));
    QObject::connect(p, &Mosaic::GridSizeEvent, note("GridSize"));
    QObject::connect(p, &Mosaic::Open, note("Open"));
    QObject::connect(p, &Mosaic::Save, note("Save"));
    QObject::connect(p, &Mosaic::Print, note("Print"));
    QObject::connect(p, &Mosaic::Copy, note("Copy"));
    QObject::connect(p, &Mosaic::Paste, note("Paste"));
    QObject::connect(p, &Mosaic::Wallpaper, note("Wallpaper"));
    QObject::connect(p, &Mosaic::Email, note("Email"));
}

} // namespace mosaictest
