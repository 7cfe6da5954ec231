#pragma once

#include "core/ui/tests/FakePageContext.h"
#include "mosaic/Mosaic.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/tests/MosaicModelAccess.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/StoppableImageServer.h"

class ZbpictureBox;

#include <QColor>
#include <QMenu>
#include <QPoint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mosaictest {

// The Mosaic page on a fake main window, shown and active at 900 x 700
// pixels, with a recording image server that answers with Qt (the server
// object of a reading calls it through readingStops, watching the job's
// stop flag), a clock the test moves by hand and a popup that is recorded
// instead of shown; 15 twips per pixel. Messages to the user are kept in
// errors, with their reasons (the first detail) in reasons.
class MosaicPageTest : public testing::Test {
protected:
    MosaicPageTest();
    ~MosaicPageTest() override;

    // The page as the window shows it: made visible, then initialised.
    void shown();
    MosaicModel& model() { return MosaicModelAccess::of(*page); }
    // The page's control of that object name.
    template <typename W>
    W* control(const char* name) const {
        return page->findChild<W*>(QString::fromLatin1(name));
    }
    // A parent of one colour; its ID.
    std::string addParent(const QColor& colour, int width = 64, int height = 64);
    // A tile of the parent with its values then changed as given
    // ("Size=50;Top=300") and rendered again; its element.
    int16_t addTile(const std::string& id, const std::string& changes = {});
    // The canvas that shows the tiles and takes their input, and the point
    // of it at `within` the tile element's top-left corner where it shows
    // now: tests reach a tile with real mouse events there.
    MosaicCanvas& canvas() const { return *control<MosaicCanvas>("picMain"); }
    QPoint onTile(int16_t index, QPoint within = {4, 4}) const;
    // The page's widget of the parent slot.
    ZbpictureBox& parentBox(int16_t slot);
    std::string value(int16_t index, const std::string& name);
    void advanceClock(int milliseconds) { now.tenThousandths += int64_t(milliseconds) * 10000; }
    // Every signal of the page appends its name to raised.
    void recordEvents();

    FakeMainWindow window;
    FakePageContext pageContext{window};
    std::shared_ptr<testsupport::RecordingImageServer> server;
    std::shared_ptr<testsupport::StoppableImageServer> readingStops;
    std::vector<int16_t> errors;
    std::vector<std::string> reasons;
    core::Currency now{};
    std::unique_ptr<Mosaic> page;
    // The menus the page asked to show, by name, and where on the screen.
    std::vector<std::string> popups;
    std::vector<QPoint> popupPlaces;
    std::vector<std::string> raised;
};

} // namespace mosaictest
