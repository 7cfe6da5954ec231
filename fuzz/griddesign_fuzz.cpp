// Design text as the design grid takes it from files: any bytes are either
// refused (message 30, nothing changed) or give a design whose own pattern
// text loads again to the same cells and kept lines.
#include "grid/model/HeadlessGridServices.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string StartDesign = "Width=2\r\nHeight=2\r\nRow1=red,blue\r\nRow2=white,black\r\nKept=line";

HeadlessGridServices* services;
GridDesign* design;

void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // System colours come from its palette.
    testsupport::lastingApplication<QGuiApplication>("fuzz_griddesign");
    platform::gui::setTwipsPerPixel(15);
    static HeadlessGridServices theServices;
    static GridDesign theDesign(theServices.services(), theServices);
    services = &theServices;
    design = &theDesign;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts from the same design, so a finding replays alone.
    check(design->SetPattern(StartDesign));
    const std::string before = design->Pattern();
    services->reportedErrors.clear();

    if (!design->SetPattern(std::string(reinterpret_cast<const char*>(data), size))) {
        check(services->reportedErrors == std::vector<int16_t>{30});
        check(design->Pattern() == before);
        check(design->History().count() == 1);
        return 0;
    }
    check(services->reportedErrors.empty());
    const QImage cells = design->Design().image();
    const std::string kept = design->KeptLines();
    check(design->SetPattern(design->Pattern()));
    check(design->Design().image() == cells);
    check(design->KeptLines() == kept);
    return 0;
}
