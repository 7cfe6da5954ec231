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

std::function<std::string(int step)> OutputStepText(const std::string& doing, int steps) {
    return [doing, steps](int step) {
        return doing + " (" + std::to_string(step) + " of " + std::to_string(steps) + ")...";
    };
}
