// libFuzzer target: any bytes as image data through the image server's
// imh10 (information) and imh07 (conversion), called by name on the library
// built beside this program. The input's length picks the method and target
// format, so seed files (sample pictures) are used as they are. Every input
// of up to 1 MiB must be decoded or refused within 2 s and 1 GiB in the
// plain build (a picture at the pixel limit holds 256 MiB, and a conversion
// holds it encoded and decoded again); under the sanitizers allow for their
// own cost:
//   ASAN_OPTIONS=quarantine_size_mb=32 fuzz_imageserver -timeout=10
//       -malloc_limit_mb=1024 -rss_limit_mb=1280 -max_len=1048576 <corpus>
#include "platform/AutomationClient.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace {

const platform::AutomationObjectRef& server() {
    static const platform::AutomationObjectRef object = [] {
        auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        return platform::createObjectFromLibrary((folder / "liblumexa.so").string(),
                                                 "{A7C05E12-4B9D-4E36-8F21-6D0B93E5C74A}");
    }();
    return object;
}

constexpr const char* kFormats[] = {"", "PNG", "BMP", "JPEG", "TIFF", "PPM", "MIFF"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto length = static_cast<int32_t>(size);
    if (size & 1) {
        server().call("imh10", {length, bytes});
    } else {
        std::string_view format = kFormats[(size >> 1) % std::size(kFormats)];
        server().call("imh07", {100, length, format, bytes});
    }
    return 0;
}
