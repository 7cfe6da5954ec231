// Presentation files from outside: bytes as a store file, read into the
// presentation's values and, as the page opens them, with their picture
// decoded. A file refused says why. Every value read must lie in its
// control's range, and the values read must write and read back the same.
#include "artwork/presentation/model/PresentationDocument.h"
#include "artwork/presentation/model/PresentationModel.h"
#include "core/services/tests/StoppableSteps.h"
#include "fuzz/InputFile.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

using artwork::PresentationRead;

namespace {

void checkRange(const std::optional<int16_t>& value, artwork::ValueRange range) {
    if (value && !range.holds(*value))
        std::abort();
}

void checkRanges(const PresentationRead& read) {
    for (const auto* check : {&read.bold, &read.italic, &read.shadow})
        checkRange(*check, artwork::CheckStateRange);
    checkRange(read.fontSize, artwork::FontSizeRange);
    checkRange(read.width, artwork::BoxSizeRange);
    checkRange(read.height, artwork::BoxSizeRange);
    checkRange(read.borderSize, artwork::BorderSizeRange);
    checkRange(read.frameSize, artwork::FrameSizeRange);
    checkRange(read.shadowOffset, artwork::ShadowOffsetRange);
    checkRange(read.shadowDirection, artwork::ShadowDirectionRange);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::inputPath("fuzz-presentation-", ".vjPres", data, size);
    std::string refusal;
    const std::optional<PresentationRead> read = artwork::ReadPresentationFile(path, refusal);
    const std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    const platform::Outcome<artwork::OpenedPresentation> opened = artwork::PresentationModel().Read(path)(steps);
    if ((!read && refusal.empty()) || (!opened && opened.Reason().empty()) || (opened && !read))
        std::abort();
    if (!read)
        return 0;
    checkRanges(*read);

    const artwork::PresentationValues values = read->over({});
    clsMemMan written = artwork::PresentationStore(values, core::Date{0});
    const std::optional<PresentationRead> again = artwork::ReadPresentationStore(written);
    if (!again || again->over({}) != values || !again->shadowDirection || !again->fontSize)
        std::abort();
    return 0;
}
