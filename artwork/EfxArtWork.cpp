// The Art Work page's effect chain run and its commit to a design.
#include "artwork/Efx.h"

#include "artwork/frmExfCommit.h"
#include "artwork/shared/EfxPictureBox.h"
#include "artwork/shared/PictureShadow.h"
#include "core/services/PatternPicture.h"
#include "core/services/modImgUtils.h"
#include "core/ui/Jobs.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <cmath>
#include <optional>

using platform::gui::geometryTwips;

namespace {

// Exactly the given size, with smooth filtering.
constexpr int32_t SmoothExactResize = 1;
// The shadow stands this many pixels right of and below the picture, and
// is this much smaller, so it shows beyond the right and bottom edges.

int32_t wholePixels(float pixels) { return static_cast<int32_t>(std::nearbyint(pixels)); }

} // namespace

void efx::ApplyEffects() { applyEffects(); }

platform::Outcome<> efx::applyEffects() {
    const Shown before = shownNow();
    platform::Outcome<> made = platform::Outcome<>::Cancelled();
    {
        modMain::BusyGuard busy(roles_.busy);
        shpBack->hide();
        SetProportions();
        PlaceShadowBehind(*shpBack, *picPicture);
        made = CreateArtWork();
    }
    if (made)
        return made;
    roles_.status.SetStatusText("");
    putBack(before);
    if (made.IsFailed())
        services_.reportError(modMain::UnableToUsePicture, {core::Variant(made.Reason())});
    return made;
}

efx::Shown efx::shownNow() const {
    return {picPicture->geometry(), !picPicture->isHidden(), shpBack->geometry(), !shpBack->isHidden()};
}

void efx::putBack(const Shown& shown) {
    picPicture->setGeometry(shown.picture);
    picPicture->setVisible(shown.pictureVisible);
    shpBack->setGeometry(shown.shadow);
    shpBack->setVisible(shown.shadowVisible);
}

void efx::SetProportions() {
    const artwork::SizeTwips size = document_.ArtWorkSize(services_.screenSize());
    platform::gui::resizeTwips(*picPicture, geometryTwips(*picPicture).width, size.height);
    platform::gui::resizeTwips(*picPicture, size.width, geometryTwips(*picPicture).height);
}

// Any failure of a step, of the image objects or of making the server
// object ends the run as failed, and a cancelled run ends as such, the
// picture on show untouched either way. The design's resizing to the
// working size, the chain's steps and the resizing of the result to the
// picture's size run as a job: the chain on a server object of its own made
// on the job's worker, the resizing on the page's server watching the job,
// whose calls stop part-way when the job is cancelled.
platform::Outcome<> efx::CreateArtWork() {
    try {
        // (The picture box's size is read here: the worker may not.)
        const int32_t shownWidth = PicWidth();
        const int32_t shownHeight = PicHeight();
        const artwork::WorkingSize working = artwork::WorkingSizeOf(shownWidth, shownHeight);
        int32_t width = 0;
        int32_t height = 0;
        const std::optional<platform::gui::Picture> design =
            modImgUtils::CapturePicture(document_.Design().picDraw(), width, height);
        if (!design)
            return platform::Outcome<>::Failed("The design could not be captured.");
        const artwork::ChainPlan plan = artwork::PlanEffects(document_.Settings(), working);
        const platform::Outcome<platform::gui::Picture> shown = modMain::RunForResult(
            roles_.jobs,
            [&](modMain::JobSteps& steps) -> platform::gui::Picture {
                clsZbimageThumb thumb(steps.Server(roles_.imageServers.perCall));
                thumb.setPicture(*design);
                thumb.Resize(wholePixels(working.width), wholePixels(working.height), SmoothExactResize);
                const std::string start(thumb.OutputImage().bytes());
                core::ImageServer chain = steps.KeptServer(roles_.imageServers.kept);
                const platform::Outcome<std::string> artWork =
                    artwork::RunEffects(chain, plan, start, [&steps] { steps.Next(); });
                if (!artWork)
                    throw modMain::JobFailed{"The image server could not apply an effect: " + artWork.Reason()};
                thumb.setImage(*artWork);
                thumb.Resize(shownWidth, shownHeight, SmoothExactResize);
                return thumb.OutputPicture();
            },
            [](int step) { return artwork::ProgressText(static_cast<int16_t>(step)); });
        if (!shown)
            return platform::Outcome<>::EndedAs(shown);
        if (shown->isEmpty())
            return platform::Outcome<>::Failed("The art work came back empty.");
        picPicture->setPicture(*shown);
    } catch (const RunTimeError& error) {
        return platform::Outcome<>::Failed(error.description());
    }
    picPicture->show();
    shpBack->show();
    roles_.status.SetStatusText("");
    picPicture->repaint();
    return platform::Outcome<>::Done();
}

void efx::Commit() {
    std::optional<CommitGrid> grid;
    {
        frmExfCommit dialog(this);
        grid = dialog.Ask();
    }
    if (!grid)
        return;
    if (const platform::Outcome<> committed = commitArtWork(grid->GridWidth, grid->GridHeight);
        committed.IsFailed())
        services_.reportError(modMain::UnableToUsePicture, {core::Variant(committed.Reason())});
}

// The art work resampled to one pixel per cell (a job off the GUI thread)
// becomes the design; failed, saying why, with nothing changed, when there
// is no art work or the resampling fails. A cancelled commit changes nothing
// either.
platform::Outcome<> efx::commitArtWork(int16_t gridWidth, int16_t gridHeight) {
    std::string design;
    try {
        const platform::gui::Picture artWork = picPicture->Picture();
        const platform::Outcome<platform::gui::Picture> cells =
            modMain::RunForResult(roles_.jobs, [&](modMain::JobSteps& steps) {
                clsZbimageThumb thumb(steps.Server(roles_.imageServers.perCall));
                thumb.setPicture(artWork);
                thumb.Resize(gridWidth, gridHeight, SmoothExactResize);
                return thumb.OutputPicture();
            });
        if (!cells)
            return platform::Outcome<>::EndedAs(cells);
        if (cells->isEmpty())
            return platform::Outcome<>::Failed("The art work came back empty.");
        platform::gui::DrawSurface picDraw(cells->widthPixels(), cells->heightPixels());
        picDraw.paintPicture(*cells, 0, 0);
        design = modMain::PictureToPattern(picDraw, gridWidth, gridHeight);
    } catch (const RunTimeError& error) {
        return platform::Outcome<>::Failed(error.description());
    }
    showLoaded(document_.CommitDesign(design));
    ApplyEffects();
    return platform::Outcome<>::Done();
}
