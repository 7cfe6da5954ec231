#pragma once

#include "core/services/tests/FakeWindowRoles.h"
#include "mosaic/model/MosaicModel.h"
#include "testsupport/QtServerAnswers.h"
#include "testsupport/RecordingImageServer.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mosaictest {

platform::gui::Picture solidPicture(int width, int height, const QColor& colour);

// Records what the model tells its widgets.
class RecordingSink : public MosaicModelSink {
public:
    explicit RecordingSink(const MosaicModel& model) : model_(model) {}

    void ParentsChanged() override { calls.push_back("ParentsChanged"); }
    void ParentChanged(int16_t slot) override { calls.push_back("ParentChanged " + std::to_string(slot)); }
    void TileChanged(int16_t index) override { calls.push_back("TileChanged " + std::to_string(index)); }
    void TileStacked(int16_t index, bool toFront) override {
        calls.push_back((toFront ? "TileToFront " : "TileToBack ") + std::to_string(index));
    }
    void TilesRestacked() override { calls.push_back("TilesRestacked"); }
    void HighlightsChanged() override { calls.push_back("HighlightsChanged"); }
    void CanvasChanged() override { calls.push_back("CanvasChanged"); }
    void SizeSliderDisabled() override { calls.push_back("SizeSliderDisabled"); }
    void ParentPanelReset() override { calls.push_back("ParentPanelReset"); }
    void ParentPanelRefresh() override { calls.push_back("ParentPanelRefresh"); }
    void CanvasPanelReset() override { calls.push_back("CanvasPanelReset"); }
    void MosaicReplaced() override { calls.push_back("MosaicReplaced"); }
    // Each repaint records how many tiles were visible then.
    void Repaint() override;

    std::vector<std::string> calls;
    std::vector<int> visibleTilesAtRepaint;

private:
    const MosaicModel& model_;
};

// A model on a fake of the window's busy and status roles, a recording
// server answering with Qt and a second one for the readings of documents;
// 15 twips per pixel. Its jobs run in place (InlineJobRunOn) unless a test
// sets jobRun before SetUp. Messages to the user are kept in errors (codes)
// and reasons (their first detail).
class MosaicTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MosaicServices services();
    // A parent of one colour; its ID.
    std::string addParent(const QColor& colour, int width = 64, int height = 64, bool artWork = false);
    // A tile of the parent whose values are then changed as given
    // ("Size=50;Top=300") and rendered again; its element.
    int16_t addTile(const std::string& id, const std::string& changes = {});
    const MosaicTile& tile(int16_t index) const { return model->TileSlots().at(static_cast<size_t>(index)); }
    std::string value(int16_t index, const std::string& name) const { return tile(index).values().Values(name); }
    // Every tile element's values, in element order.
    std::vector<std::string> tileValues() const;
    // Runs a command the page refuses: message 230 with the reason, and the
    // tiles, their stacking, the current tile and the saved state as before.
    void expectRefused(const std::function<void()>& command, const std::string& reason);
    // A path in the test's own temporary folder.
    std::string path(const std::string& name) const;
    // Two parents (the second art work) and three tiles, the last sent to
    // the back; the canvas 200 by 150 pixels.
    void buildMosaic();
    // Saves the mosaic as saved.vjMos; the file's path.
    std::string saved();

    FakeWindowRoles window;
    modMain::JobRun jobRun;
    std::shared_ptr<testsupport::RecordingImageServer> server;
    std::shared_ptr<testsupport::RecordingImageServer> readingServer;
    int readingServersMade = 0;
    MosaicServices::StoreWriter writeStore = MosaicServices::CacheStore;
    std::vector<int16_t> errors;
    std::vector<std::string> reasons;
    std::unique_ptr<MosaicModel> model;
    std::unique_ptr<RecordingSink> sink;
};

} // namespace mosaictest
