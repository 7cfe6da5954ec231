// Presentation files from outside: bytes as a store file, read into the
// presentation's values. Every value read must lie in its control's range,
// and the values read must write and read back the same.
#include "artwork/model/PresentationDocument.h"
#include "platform/Files.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using artwork::PresentationRead;

namespace {

// The input goes to a file that has no name left (unlinked at once, so no
// run leaves files behind); the reader opens it through /proc/self/fd.
int inputFd() {
    static const int fd = [] {
        auto created =
            platform::createUniqueFile(std::filesystem::temp_directory_path(), "fuzz-presentation-", ".vjPres");
        int opened = created ? ::open(created->c_str(), O_RDWR | O_CLOEXEC) : -1;
        if (opened < 0)
            std::abort();
        ::unlink(created->c_str());
        return opened;
    }();
    return fd;
}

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
    if (::ftruncate(inputFd(), 0) != 0 || ::pwrite(inputFd(), data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    std::string errorText;
    const std::optional<PresentationRead> read =
        artwork::ReadPresentationFile("/proc/self/fd/" + std::to_string(inputFd()), errorText);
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
