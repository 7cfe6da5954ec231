/*
 * Runs picture resizing on the image server inside jobs and turns each result into pixels, image
 * text or a ResizedSave. ResizedPixels builds on ResizedImage, so a stop or a refusal leaves both
 * in the same way. SaveResizedPicture starts its job itself, and a local set by the worker tells
 * its two failures apart. After each resize or write the steps are checked for a stop before the
 * result is read.
 */
#include "app/OutputDialogJobs.h"

#include "app/OutputPicture.h"
#include "core/services/modImgUtils.h"
#include "imaging/clsZbimageThumb.h"

std::string ResizedImage(modMain::JobSteps& steps, const core::ImageServer& server, std::string_view imageText,
                         int32_t width, int32_t height, int32_t mode) {
    platform::Outcome<std::string> resized =
        steps.Server(server).resize(imageText, {.width = width, .height = height, .mode = mode});
    // A call stopped part-way is a stop, not a failure.
    steps.Check();
    if (!resized)
        throw modMain::JobFailed{resized.Reason()};
    return std::move(*resized);
}

QImage ResizedPixels(modMain::JobSteps& steps, const core::ImageServer& server, std::string_view imageText,
                     int32_t width, int32_t height, int32_t mode) {
    return modImgUtils::PicturePixelsOf(steps, ResizedImage(steps, server, imageText, width, height, mode)).image();
}

std::string PreviewStepText(int step) { return OutputStepText("Preparing preview", 1)(step); }

ResizedSave SaveResizedPicture(modMain::Jobs& jobs, const core::ImageServer& server,
                               const platform::gui::Picture& picture, int32_t width, int32_t height, int32_t resizeMode,
                               const std::string& path, const std::string& doing, std::string& reason) {
    // The failure, once the job has ended.
    ResizedSave failure = ResizedSave::NotWritten;
    const platform::Outcome<bool> saved = modMain::RunForResult(
        jobs,
        [&](modMain::JobSteps& steps) {
            clsZbimageThumb thumb(steps.Server(server));
            // With this off, a failed call is told by its result, so the stop can be checked first
            // and ErrorText thrown as the job's reason.
            thumb.RaiseErrors = false;
            // (A camera's photo takes a while to encode: a stop ends it
            // part-way.)
            thumb.setImage(modImgUtils::PictureFileOf(steps, picture));
            const bool resized = thumb.Resize(width, height, resizeMode);
            // A call stopped part-way is a stop, not a failure.
            steps.Check();
            if (!resized) {
                // Set before the throw, which ends the work; without it a refused resize would
                // come back as NotWritten.
                failure = ResizedSave::NotResized;
                throw modMain::JobFailed{thumb.ErrorText()};
            }
            steps.Next();
            const bool written = thumb.SaveOutputImage(path);
            steps.Check();
            if (!written)
                throw modMain::JobFailed{thumb.ErrorText()};
            return true;
        },
        OutputStepText(doing, 2));
    if (saved)
        return ResizedSave::Written;
    // Tested before the reason is taken, so a stop leaves the caller's reason untouched.
    if (saved.IsCancelled())
        return ResizedSave::Stopped;
    reason = saved.Reason();
    return failure;
}
