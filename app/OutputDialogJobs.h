#pragma once

#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "core/services/WindowRoles.h"
#include "core/ui/Jobs.h"
#include "platform/gui/Picture.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

// The picture work of the output dialogs (e-mail, wallpaper) runs as their
// own jobs (Jobs::ForDialog): a mosaic's picture or a camera's photo takes
// seconds to fit or to write, and the window turns meanwhile.

// On a job's worker: the image text resized by the server's resize mode
// (below 10 to exactly width x height, 10 and above fitted inside).
// JobFailed with the server's reason when it cannot be; JobCancelled once
// the job is to stop (the server's call stops part-way).
std::string ResizedImage(modMain::JobSteps& steps, const core::ImageServer& server, std::string_view imageText,
                         int32_t width, int32_t height, int32_t mode);
// The same, as pixels.
QImage ResizedPixels(modMain::JobSteps& steps, const core::ImageServer& server, std::string_view imageText,
                     int32_t width, int32_t height, int32_t mode);

// Gives the status line back, as it goes, the text it showed when made: a
// job's step texts stay on the line once it has ended.
class StatusLineKept {
public:
    explicit StatusLineKept(modMain::MainWindowStatus& status) : status_(status), kept_(status.StatusText()) {}
    ~StatusLineKept() {
        if (status_.StatusText() != kept_)
            status_.SetStatusText(kept_);
    }
    StatusLineKept(const StatusLineKept&) = delete;
    StatusLineKept& operator=(const StatusLineKept&) = delete;

private:
    modMain::MainWindowStatus& status_;
    std::string kept_;
};

// The status line's text for a preview's job of one step: "Preparing
// preview (1 of 1)...".
std::string PreviewStepText(int step);

// Runs a dialog's preview work (work(JobSteps&)) as a job of dialogJobs,
// the status line saying "Preparing preview (1 of 1)..." meanwhile and then
// again what it said before.
template <class Work>
auto RunPreviewJob(modMain::Jobs& dialogJobs, modMain::MainWindowStatus& status, Work work) {
    const StatusLineKept kept(status);
    return modMain::RunForResult(dialogJobs, std::move(work), PreviewStepText);
}

// How the save of a resized picture ended.
enum class ResizedSave {
    Written,
    // The user stopped it: no file was written, and an old one stays.
    Stopped,
    // The picture cannot be resized.
    NotResized,
    // The file cannot be written.
    NotWritten,
};

// The picture resized to exactly width x height pixels (resize mode 0
// plain, which keeps a design's cells sharp, or 1 smooth) and written to
// the path, its type as the extension says, as a job of `jobs` whose two
// steps the status line names ("<doing> (k of 2)..."). The server writes
// the file whole or not at all. Not resized or not written, reason says
// why, as the image object has it.
ResizedSave SaveResizedPicture(modMain::Jobs& jobs, const core::ImageServer& server,
                               const platform::gui::Picture& picture, int32_t width, int32_t height, int32_t resizeMode,
                               const std::string& path, const std::string& doing, std::string& reason);
