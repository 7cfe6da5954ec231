/*
 * Sets up the page under test with recording services, and gives tests the means to drive it and
 * read it back. Each services() call hands out the same recorders and server, so a page made again
 * goes on filling the same lists. State is read from the item boxes found by ItemBoxes, and user
 * actions are played by emitting a box's mouse signals or by sending keys to its caption box.
 */
#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "core/services/ImageServer.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/QtServerAnswers.h"

#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <stdexcept>

namespace portfoliotest {

// Only imh03 is answered here; it scales the picture to fit the width and height in arguments 12
// and 13, keeping its shape: 40 x 30 asked for at 100 x 100 gives 100 x 75.
std::string portfolioServerAnswer(const testsupport::RecordingImageServer::Call& call) {
    if (call.method != "imh03")
        return testsupport::qtServerAnswer(call);
    const QImage image = testsupport::decodedImage(call.text(0));
    // Bytes that do not decode give an error result, so tests can follow the page's failure path.
    if (image.isNull())
        return core::errorResult("Bad image or unsupported image format");
    return testsupport::imageBytes("BMP", image.scaled(call.whole(12), call.whole(13), Qt::KeepAspectRatio));
}

std::string pictureText(const QColor& colour, int width, int height) {
    return testsupport::imageBytes("PNG", width, height, colour);
}

platform::gui::Picture solid(const QColor& colour, int width, int height) {
    return platform::gui::Picture(testsupport::solidImage(width, height, colour));
}

PortfolioPageTest::PortfolioPageTest() {
    // The scale is shared by the whole program, so it is set before the page is made and put back
    // by the destructor.
    platform::gui::setTwipsPerPixel(15);
    server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = portfolioServerAnswer;
    page = makePage(services());
}

// A null argument means the fixture's own window or jobs. The callbacks capture the fixture, so a
// page made with them must not outlive it.
PortfolioServices PortfolioPageTest::services(modMain::MainWindowStatus* status, modMain::MainWindowBusy* busy,
                                              modMain::Jobs* runner) {
    return {.busy = busy ? *busy : window,
            .status = status ? *status : window,
            .toolBars = window,
            .pages = window,
            .printer = window,
            .jobs = runner ? *runner : jobs,
            .reportError =
                [this](int16_t code, const std::vector<core::Variant>& details) {
                    errors.push_back(code);
                    // A message without details adds an empty reason, so each report adds one
                    // entry to both lists.
                    reasons.push_back(details.empty() ? std::string() : details.front().toString());
                },
            .imageServer = core::ImageServer(server),
            .import = &import,
            .gridPage = [this] { return &grid; },
            .creditLine = [] { return std::string("Printed by Tesselo! - www.example.com"); },
            .beep = [this] { ++beeps; }};
}

std::unique_ptr<Portfolio> PortfolioPageTest::makePage(PortfolioServices made, QWidget* parent) {
    auto shown = std::make_unique<Portfolio>(std::move(made), parent);
    // Replaced before the page is shown: a menu is noted by its object name instead of opening and
    // waiting for a user.
    shown->ShowPopup = [this](QMenu& menu, QPoint) { popups.push_back(menu.objectName().toStdString()); };
    shown->resize(900, 700);
    shown->show();
    shown->Initialize();
    return shown;
}

PortfolioPageTest::~PortfolioPageTest() {
    // The page goes first, while the scale and the services it refers to still stand.
    page.reset();
    platform::gui::setTwipsPerPixel(0);
}

void PortfolioPageTest::addItem(const std::string& caption, const QColor& colour, bool artWork,
                                const std::string& design) {
    page->AddItem(solid(colour), design, caption, false, {}, artWork);
}

ZbpictureBox& PortfolioPageTest::box(int slot) const {
    // The map is a fresh copy, so looking up an absent slot adds a null there only, which then
    // becomes the exception.
    ZbpictureBox* found = ItemBoxes(*page)[slot];
    if (!found)
        throw std::out_of_range("no item box in slot " + std::to_string(slot));
    return *found;
}

// Counts loaded boxes, in use or not, unlike captions(); -1 when there are none.
int PortfolioPageTest::highestSlot() const {
    const auto boxes = ItemBoxes(*page);
    return boxes.empty() ? -1 : boxes.rbegin()->first;
}

std::vector<std::string> PortfolioPageTest::captions() const {
    std::vector<std::string> names;
    for (const auto& [slot, item] : ItemBoxes(*page))
        if (ShowsItem(*item))
            names.push_back(item->Caption());
    return names;
}

std::vector<std::string> PortfolioPageTest::colours() const {
    std::vector<std::string> found;
    for (const auto& [slot, item] : ItemBoxes(*page)) {
        if (!ShowsItem(*item))
            continue;
        const QImage image = item->Picture().image();
        // An item without an image gives "none" rather than being skipped, so the list stays in
        // step with captions().
        found.push_back(image.isNull() ? "none"
                                       : image.pixelColor(image.width() / 2, image.height() / 2).name().toStdString());
    }
    return found;
}

// The press is at 0, 0 of the box, so the move and release carry the distance from its present
// centre to the wanted one. With left 300 and width 1500 the centre is 1050; a target of 2550
// gives dx 1500, or 100 pixels at 15 twips each.
void PortfolioPageTest::drag(int slot, QPointF centre) {
    ZbpictureBox& item = box(slot);
    const platform::gui::TwipsRect place = platform::gui::geometryTwips(item);
    int16_t button = 1;
    int16_t shift = 0;
    float x = 0;
    float y = 0;
    emit item.MouseDown(button, shift, x, y);
    float dx = static_cast<float>(centre.x() - (place.left + place.width / 2));
    float dy = static_cast<float>(centre.y() - (place.top + place.height / 2));
    emit item.MouseMove(button, shift, dx, dy);
    emit item.MouseUp(button, shift, dx, dy);
}

void PortfolioPageTest::rename(int slot, const std::string& caption) {
    auto* text = box(slot).findChild<QTextEdit*>(QStringLiteral("txtCaption"));
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(text, nullptr);
    if (!editing(slot))
        box(slot).EditCaption();
    text->selectAll();
    // Deleted before typing, so that an empty caption really clears the old text.
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClicks(text, QString::fromStdString(caption));
    QTest::keyClick(text, Qt::Key_Return);
}

// Read from the caption box's Tag property; false when the box has no caption box, while a slot
// not loaded throws from box().
bool PortfolioPageTest::editing(int slot) const {
    auto* text = box(slot).findChild<QTextEdit*>(QStringLiteral("txtCaption"));
    return text && text->property("Tag").toString() == QStringLiteral("EDIT");
}

// Connects to the page of the moment: call it again after making a new page, but only once for
// each page, or every signal is noted twice. The recorder takes no arguments, and Qt drops those a
// signal may carry.
void PortfolioPageTest::recordEvents() {
    const auto note = [this](const char* name) { return [this, name] { raised.push_back(name); }; };
    Portfolio* p = page.get();
    QObject::connect(p, &Portfolio::Open, note("Open"));
    QObject::connect(p, &Portfolio::Save, note("Save"));
    QObject::connect(p, &Portfolio::Print, note("Print"));
    QObject::connect(p, &Portfolio::Copy, note("Copy"));
    QObject::connect(p, &Portfolio::Paste, note("Paste"));
    QObject::connect(p, &Portfolio::Email, note("Email"));
    QObject::connect(p, &Portfolio::Wallpaper, note("Wallpaper"));
    QObject::connect(p, &Portfolio::AddToMosaic, note("AddToMosaic"));
    QObject::connect(p, &Portfolio::SendToGrid, note("SendToGrid"));
    QObject::connect(p, &Portfolio::SendToEfx, note("SendToEfx"));
    QObject::connect(p, &Portfolio::SendTo, note("SendTo"));
    QObject::connect(p, &Portfolio::Wondras, note("Wondras"));
    QObject::connect(p, &Portfolio::SendToPresentation, note("SendToPresentation"));
    QObject::connect(p, &Portfolio::SetThumbSize, note("SetThumbSize"));
}

} // namespace portfoliotest
