// Design files as the program opens them: the container is unpacked, its
// text parsed and drawn as a design, and the picture written back as text.
#include "core/model/DesignContainer.h"
#include "core/services/PatternPicture.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // System colours come from its palette.
    testsupport::lastingApplication<QGuiApplication>("fuzz_pattern");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = modMain::UnpackDesign(std::string(reinterpret_cast<const char*>(data), size));
    const modMain::KeyValueList values = modMain::ParseKeyValues(text);

    platform::gui::DrawSurface picture(4, 4);
    modMain::PatternToPicture(text, picture);
    modMain::PatternValuesToPicture(values, static_cast<int16_t>(picture.widthPixels()),
                                    static_cast<int16_t>(picture.heightPixels()), picture);
    modMain::PictureToPattern(picture, static_cast<int16_t>(picture.widthPixels()),
                              static_cast<int16_t>(picture.heightPixels()));
    return 0;
}
