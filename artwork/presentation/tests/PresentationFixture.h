#pragma once

#include "artwork/presentation/Presentation.h"
#include "artwork/presentation/tests/WatermarkFakes.h"
#include "core/ui/tests/FakePageContext.h"
#include "testsupport/NamedControl.h"
#include "testsupport/RecordingImageServer.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace presentationtest {

// The page on a fake main window, 15 twips per pixel, with the fonts given
// and every user message kept in `reported`; made on a recording server
// (makePage) or on the image server as built (makePageOnBuiltServer).
class PresentationTest : public testing::Test {
protected:
    PresentationTest();
    ~PresentationTest() override;

    void makePage();
    void makePageOnBuiltServer();

    FakeMainWindow window;
    FakePageContext pageContext{window};
    std::shared_ptr<testsupport::RecordingImageServer> server;
    std::vector<std::string> fonts{"Liberation Sans", "DejaVu Sans", "Arial"};
    struct Report {
        int16_t code;
        std::string detail;
    };
    std::vector<Report> reported;
    bool writeFails = false;
    // Runs on the save's worker before the store is written, with the
    // writer's hook that asks the job's stop.
    std::function<void(const std::function<void()>& betweenPieces)> beforeWrite;
    // What the watermark dialog does while shown; by default it cancels.
    std::function<void(frmWatermark&)> inDialog;
    int dialogsShown = 0;
    std::unique_ptr<Presentation> page;

private:
    PresentationServices services();
};

} // namespace presentationtest
