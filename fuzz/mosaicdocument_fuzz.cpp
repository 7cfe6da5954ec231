// Mosaic files from outside: reading any bytes must end in a mosaic or a
// refusal, never in a crash, a hang or an unbounded allocation; what is read
// must compose into one picture, fit its canvas to its tiles and gather into
// a document again. The image server is the one the build made (beside the
// target), so the tiles are rendered as in the program.
#include "fuzz/InputFile.h"
#include "fuzz/MosaicStandIns.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/Screen.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {

void startQt() {
    static int argc = 1;
    static char name[] = "fuzz_mosaicdocument";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    platform::gui::setTwipsPerPixel(15);
    // Qt's image readers warn about every damaged picture; the run needs
    // none of it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startQt();
    const std::string path = fuzzing::inputPath("fuzz-mosaicdocument-", ".vjMos", data, size);
    static fuzzing::NoWindow window;
    int reported = 0;
    MosaicModel model(MosaicServices{
        .busy = window,
        .status = window,
        .reportError = [&](int16_t, const std::vector<core::Variant>&) { ++reported; },
        .imageServer = core::ImageServer(std::make_shared<fuzzing::BuiltImageServer>()),
        .readingServer =
            [](const std::atomic<bool>&) { return core::ImageServer(std::make_shared<fuzzing::BuiltImageServer>(true)); },
        .writeStore = [](clsMemMan&, const std::string&) { return platform::Outcome<>::Done(); }});
    const bool read = model.OpenMosaic(path);
    // Every way out of a reading but a whole mosaic tells the user.
    if (read == (reported > 0))
        std::abort();
    model.Workpicture();
    model.FitToChildren();
    if (model.Parents() >= 0 && !model.SaveMosaic("mosaic.vjMos"))
        std::abort();
    return 0;
}
