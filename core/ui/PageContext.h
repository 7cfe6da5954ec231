#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowServices.h"
#include "platform/gui/Screen.h"

#include <functional>

namespace modMain {

// How a page and the work it runs get image-server objects.
struct ImageServers {
    // A new server object for every call: for picture work on the window's
    // thread, and, through JobSteps::Server, for a job's work.
    core::ImageServer perCall = core::ImageServer();
    // One server object for a long run of calls of a job's work (a
    // document read, an effect chain), which its steps make on the job's
    // worker (JobSteps::KeptServer), watching the job's stop.
    KeptImageServerMaker kept = KeptImageServer;
};

// What pages read of the screen. Read on the window's thread only: work on
// a worker is handed the values before it starts.
struct ScreenFacts {
    std::function<platform::gui::TwipsPerPixel()> twipsPerPixel = platform::gui::screenTwipsPerPixel;
};

// What every page is made with, and all it knows of the window: the
// window's services by role, the palette of its colour dialog, the one way
// to run long work, the image servers and the screen. The window makes it
// once and hands it to each page maker; what it names must outlive the
// pages. Tests make one on their fakes.
struct PageContext {
    MainWindowServices& window;
    MainWindowPalette& palette;
    Jobs& jobs;
    ImageServers imageServers = {};
    ScreenFacts screen = {};
};

} // namespace modMain
