#include "app/OutputPicture.h"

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
    return [picture](modMain::JobSteps&) { return picture; };
}

std::optional<platform::gui::Picture> MadePagePicture(modMain::DocumentPage& page, const modMain::PictureWork& work,
                                                      modMain::Jobs& jobs, modMain::MainWindowStatus& status) {
    std::optional<platform::gui::Picture> picture;
    if (modMain::PageAs<modMain::ComposedPicturePage>(&page)) {
        picture = modMain::RunForResult(jobs, work, OutputStepText("Composing picture", 1)).Value();
        status.SetStatusText("");
    } else {
        modMain::InlineJobs taken;
        picture = modMain::RunForResult(taken, work).Value();
    }
    if (picture && picture->isEmpty())
        picture.reset();
    return picture;
}

std::function<std::string(int step)> OutputStepText(const std::string& doing, int steps) {
    return [doing, steps](int step) {
        return doing + " (" + std::to_string(step) + " of " + std::to_string(steps) + ")...";
    };
}
