/*
 * Turns a page or a picture into work for a job, and runs such work to get the picture.
 * PagePictureWork chooses between composing later and taking the picture now, and MadePagePicture
 * makes the matching choice of where to run it. Both ways of running end in unlessEmpty, so
 * callers test one optional for a cancelled job and an empty picture alike.
 */
#include "app/OutputPicture.h"

#include <utility>

std::optional<modMain::PictureWork> PagePictureWork(modMain::DocumentPage& page) {
    if (const auto* composed = modMain::PageAs<modMain::ComposedPicturePage>(&page)) {
        if (!page.HasWork())
            return std::nullopt;
        return composed->WorkpictureWork();
    }
    return TakenPictureWork(page.Workpicture());
}

std::optional<modMain::PictureWork> TakenPictureWork(const platform::gui::Picture& picture) {
    if (picture.isEmpty())
        return std::nullopt;
    // Captured by value: the work may run after the caller's reference has gone.
    return [picture](modMain::JobSteps&) { return picture; };
}

namespace {

std::optional<platform::gui::Picture> unlessEmpty(std::optional<platform::gui::Picture> picture) {
    if (picture && picture->isEmpty())
        picture.reset();
    return picture;
}

} // namespace

std::optional<platform::gui::Picture> MadePagePicture(modMain::DocumentPage& page, const modMain::PictureWork& work,
                                                      modMain::Jobs& jobs, modMain::MainWindowStatus& status) {
    if (modMain::PageAs<modMain::ComposedPicturePage>(&page))
        return MadePicture(work, jobs, status);
    // The picture is in the work already, so the window's jobs and status line stay unused here.
    modMain::InlineJobs taken;
    return unlessEmpty(modMain::RunForResult(taken, work).Value());
}

std::optional<platform::gui::Picture> MadePicture(const modMain::PictureWork& work, modMain::Jobs& jobs,
                                                  modMain::MainWindowStatus& status) {
    // Read before the job starts, as its step text replaces the line.
    const std::string statusBefore = status.StatusText();
    std::optional<platform::gui::Picture> picture =
        modMain::RunForResult(jobs, work, OutputStepText("Composing picture", 1)).Value();
    status.SetStatusText(statusBefore);
    return unlessEmpty(std::move(picture));
}

std::function<std::string(int step)> OutputStepText(const std::string& doing, int steps) {
    return [doing, steps](int step) {
        return doing + " (" + std::to_string(step) + " of " + std::to_string(steps) + ")...";
    };
}
