#pragma once

#include "core/model/Variant.h"
#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "core/services/WindowRoles.h"
#include "platform/Outcome.h"
#include "platform/gui/Screen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class clsMemMan;

// What the mosaic model needs from the program around it: the main window's
// busy state and status line (through their roles alone: the model never
// sees the window), the user messages, the image server, the
// running of long work as a job, and the writing of a document file. Tests
// hand in recorders and stand-ins.
struct MosaicServices {
    // Writes the store as a file: done, or failed with the reason.
    using StoreWriter = std::function<platform::Outcome<>(clsMemMan& store, const std::string& path)>;
    using ErrorReporter = std::function<void(int16_t Code, const std::vector<core::Variant>& Details)>;

    // The keyed store's own file writing (atomic: a temporary file renamed
    // over the target).
    static platform::Outcome<> CacheStore(clsMemMan& store, const std::string& path);

    modMain::MainWindowBusy& busy;
    modMain::MainWindowStatus& status;
    // Shows numbered user message Code (modMain::ReportError in the program).
    ErrorReporter reportError;
    // Every tile rendering, parent picture conversion and duplicate test
    // calls the server through this, one server object per call.
    core::ImageServer imageServer = core::ImageServer();
    // Made once for each reading of a document by the job's steps, on the
    // job's thread, for all of its server calls; its calls watch the job's
    // stop, so that a long one stops part-way when the job is cancelled.
    modMain::KeptImageServerMaker readingServer = modMain::KeptImageServer;
    StoreWriter writeStore = CacheStore;
    // Runs the reading of a document. The page runs it as the window's job,
    // off the GUI thread and cancellable; a model alone runs it in place.
    modMain::JobRun runJob = modMain::RunInline;
    // Runs work on the window's thread that is too long to hold it still, a
    // piece per call of piece, which answers whether work is left. The page
    // turns the window's event loop between the pieces, the window busy; a
    // model alone runs them back to back.
    std::function<void(const std::function<bool()>& piece)> runInPieces = [](const std::function<bool()>& piece) {
        while (piece()) {
        }
    };
    // The screen's twips per pixel, read on the GUI thread only (a reading
    // is handed them before its job starts).
    std::function<platform::gui::TwipsPerPixel()> screenTwips = platform::gui::screenTwipsPerPixel;
    // What the tile pictures kept for reuse (TileRenderings) may hold, in
    // bytes.
    size_t keptRenderings = size_t(64) << 20;
    // Hears of each entry of a document as its reading comes to it (entry
    // from 1: the parents, then the tiles), on the reading's thread, however
    // seldom the status line counts them; none by default. Benchmarks time
    // a reading's steps with it.
    std::function<void(int32_t entry)> entryBegun = {};
};
