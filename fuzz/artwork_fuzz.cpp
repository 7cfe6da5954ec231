// Art-work text as the Art Work page loads it from design files and
// portfolios: unpacked, parsed, its size checked and its effect settings
// read; then loaded as the page's design and written back. Every setting
// read must lie in its control's range, and written settings must read back
// the same.
#include "artwork/model/ArtWorkDesign.h"
#include "core/model/DesignContainer.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // System colours come from its palette.
    testsupport::lastingApplication<QGuiApplication>("fuzz_artwork");
    return 0;
}

namespace {

void checkRanges(const artwork::EffectSettings& settings) {
    for (const artwork::NumberSetting& slider : artwork::NumberSettings) {
        const int16_t value = settings.*slider.member;
        if (value < 0 || value > slider.max)
            std::abort();
    }
    if (settings.SwirlOption != artwork::SwirlAntiClockwise && settings.SwirlOption != artwork::SwirlClockwise)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<artwork::ArtWorkRead> read = artwork::ReadArtWork(text);
    if (!read)
        return 0;
    if (read->width < 1 || read->width > 150 || read->height < 1 || read->height > 150)
        std::abort();
    checkRanges(read->settings);
    const std::string lines = artwork::EffectSettingsLines(read->settings);
    if (!(artwork::ReadEffectSettings(modMain::ParseKeyValues(lines)) == read->settings))
        std::abort();

    artwork::ArtWorkDesign design;
    const std::optional<artwork::EffectSettings> loaded = design.setPattern(text);
    if (!loaded || !(*loaded == read->settings))
        std::abort();
    // The design lines are written as they came (a size line with blanks
    // before its key is not one of them), so only the settings must survive.
    const std::string written = modMain::UnpackDesign(design.Pattern(*loaded));
    if (!(artwork::ReadEffectSettings(modMain::ParseKeyValues(written)) == *loaded))
        std::abort();
    return 0;
}
