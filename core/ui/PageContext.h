#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowServices.h"
#include "platform/gui/Screen.h"

#include <atomic>
#include <functional>

namespace modMain {

// One server object kept for a run of calls, made on the calling thread and
// watching stop when it is given; RunTimeError 429 when the server cannot
// be created.
core::ImageServer KeptImageServer(const std::atomic<bool>* stop = nullptr);

// How a page and the work it runs get image-server objects.
struct ImageServers {
    // For picture work on the window's thread: a new server object for
    // every call.
    core::ImageServer perCall = core::ImageServer();
    // One server object for a long run of calls (a document read, an effect
    // chain), made where it is asked for (on the job's worker for a job's
    // work) and watching stop when one is given, which must outlive it.
    std::function<core::ImageServer(const std::atomic<bool>* stop)> kept = KeptImageServer;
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
