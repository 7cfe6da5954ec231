#pragma once

#include "core/ui/DocumentPage.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "mosaic/portfolio/Portfolio.h"
#include "mosaic/portfolio/tests/PortfolioOnFakeWindow.h"
#include "testsupport/RecordingImageServer.h"

#include <QColor>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace portfoliotest {

// The Grid Design page as the Portfolio page reaches it: the patterns it is
// given, in order.
class FakeGridPage : public modMain::DesignTextPage {
public:
    std::string Pattern() const override { return patterns.empty() ? std::string() : patterns.back(); }
    void SetPattern(const std::string& text) override { patterns.push_back(text); }
    std::vector<std::string> patterns;
};

// The window's picture-import dialog: records the pictures offered with
// their captions and answers placed.
class FakeImport : public modMain::MainWindowImport {
public:
    bool ImportPicture(const platform::gui::Picture& picture, const std::string& caption) override {
        offered.push_back(caption + " " + std::to_string(picture.widthPixels()) + "x" +
                          std::to_string(picture.heightPixels()));
        return placed;
    }
    std::vector<std::string> offered;
    bool placed = true;
};

// The image server's answers made with Qt, the thumbnail (imh03) included.
std::string portfolioServerAnswer(const testsupport::RecordingImageServer::Call& call);

// The picture file bytes of one colour ("PNG"), and a picture of it.
std::string pictureText(const QColor& colour, int width = 40, int height = 30);
platform::gui::Picture solid(const QColor& colour, int width = 40, int height = 30);

// The Portfolio page on a fake main window (made by makePage, with
// 100-pixel thumbnails), with a recording image server that answers with Qt;
// 15 twips per pixel. Messages to the user are kept in
// errors (codes) and reasons (their first detail); beeps are counted.
class PortfolioPageTest : public testing::Test {
protected:
    PortfolioPageTest();
    ~PortfolioPageTest() override;

    // The services the page is made with: the window (or another status
    // line or busy state), the window's jobs (or another runner), the
    // recording server, the fakes and the recorders below.
    PortfolioServices services(modMain::MainWindowStatus* status = nullptr, modMain::MainWindowBusy* busy = nullptr,
                               modMain::Jobs* runner = nullptr);
    // A page of these services, 900 x 700 pixels, shown and initialised.
    std::unique_ptr<Portfolio> makePage(PortfolioServices made, QWidget* parent = nullptr);

    // An item from the Grid Design page (art work: the Art Work page) with a
    // picture of one colour.
    void addItem(const std::string& caption, const QColor& colour = Qt::red, bool artWork = false,
                 const std::string& design = {});
    // The captions of the items in use, in slot order.
    std::vector<std::string> captions() const;
    // The colour at the middle of each item's picture, as "#rrggbb", in slot
    // order.
    std::vector<std::string> colours() const;
    // The picture box of the slot (found by its object name), and the
    // highest slot loaded.
    ZbpictureBox& box(int slot) const;
    int highestSlot() const;
    // The item of the slot dragged with the left button so that its centre
    // ends at the point (twips in the unscrolled panel), then released.
    void drag(int slot, QPointF centre);
    // The caption typed into the item's caption box and Enter pressed.
    void rename(int slot, const std::string& caption);
    bool editing(int slot) const;
    // Every signal of the page appends its name to raised.
    void recordEvents();

    FakeMainWindow window;
    modMain::WindowJobs jobs{&window, &window};
    FakeGridPage grid;
    FakeImport import;
    std::shared_ptr<testsupport::RecordingImageServer> server;
    std::vector<int16_t> errors;
    std::vector<std::string> reasons;
    int beeps = 0;
    std::unique_ptr<Portfolio> page;
    std::vector<std::string> raised;
    std::vector<std::string> popups;
};

} // namespace portfoliotest
