#pragma once

#include "core/services/Job.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowRoles.h"
#include "platform/gui/Picture.h"

#include <functional>
#include <optional>
#include <string>

// The pictures that leave the program (copied, exported, printed, sent to
// another page) are made as jobs: a large mosaic takes seconds to compose,
// mark and encode. What a job's worker needs is taken on the window's
// thread first; these give it in that form.

// The work giving the page's picture: a page that composes its picture (the
// mosaic, of its tiles) composes it on the job's worker from copies of its
// parts taken now; any other page's picture is taken now. Nothing when the
// page holds no picture.
std::optional<modMain::PictureWork> PagePictureWork(modMain::DocumentPage& page);

// A picture taken already, as such work; nothing for the empty picture.
std::optional<modMain::PictureWork> TakenPictureWork(const platform::gui::Picture& picture);

// The picture the page's work makes (PagePictureWork), before a command
// hands it on: a composed page's as a job (MadePicture), any other page's
// at once. Nothing when the job was cancelled or the picture is empty.
std::optional<platform::gui::Picture> MadePagePicture(modMain::DocumentPage& page, const modMain::PictureWork& work,
                                                      modMain::Jobs& jobs, modMain::MainWindowStatus& status);

// The picture the work makes, as a job ("Composing picture (1 of 1)...")
// after which the status line shows again what it showed before (a page's
// document name). Nothing when the job was cancelled or the picture is
// empty.
std::optional<platform::gui::Picture> MadePicture(const modMain::PictureWork& work, modMain::Jobs& jobs,
                                                  modMain::MainWindowStatus& status);

// The status line's text for each step of an output job of `steps` steps,
// "Copying picture (2 of 3)..." for ("Copying picture", 3).
std::function<std::string(int step)> OutputStepText(const std::string& doing, int steps);
