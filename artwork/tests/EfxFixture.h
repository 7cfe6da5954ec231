#pragma once

#include "artwork/Efx.h"
#include "core/ui/tests/FakePageContext.h"
#include "testsupport/NamedControl.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/StoppableImageServer.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class frmExfCommit;

namespace efxtest {

// The fake servers' answers: imh08 gives a picture of the size asked for in
// one colour (teal), imh07 gives the image back as it came, every effect
// gives its image back unchanged.
std::string sizedAnswer(const testsupport::RecordingImageServer::Call& call);

// A design of width x height cells, the left half red, the right half blue.
std::string redBlueDesign(int width, int height);

// Runs action and answers the commit dialog that it opens with answer.
void withCommitDialog(const std::function<void(frmExfCommit&)>& answer, const std::function<void()>& action);

// The page on a fake main window, 15 twips per pixel, with the screen given
// and every user message kept in `reported`, its reason (the first detail,
// "" without one) in `reasons`. The page is made by
// makePage: on recording servers (one for the image objects, one for the
// chain's server objects, counted), whose calls can be made to wait until
// their job is cancelled, or on the image server as built.
class EfxTest : public testing::Test {
protected:
    EfxTest();
    ~EfxTest() override;

    void makePage();
    void makePageOnBuiltServer();

    // What the page shows, as an image.
    QImage shownArtWork() const { return page->Workpicture().image(); }

    FakeMainWindow window;
    FakePageContext pageContext{window};
    std::shared_ptr<testsupport::RecordingImageServer> imageObjects;
    std::shared_ptr<testsupport::RecordingImageServer> chain;
    std::shared_ptr<testsupport::StoppableImageServer> imageObjectsStop;
    std::shared_ptr<testsupport::StoppableImageServer> chainStop;
    int chainObjects = 0;
    bool chainObjectFails = false;
    artwork::SizeTwips screen{12000, 12000};
    std::vector<int16_t> reported;
    std::vector<std::string> reasons;
    std::unique_ptr<efx> page;

private:
    EfxServices services();
};

} // namespace efxtest
