// libFuzzer target: any bytes as image data through the image server's
// imh10 (information) and imh07 (conversion), called by name on the library
// built beside this program. The first byte picks the method and target
// format. Run with -rss_limit_mb=512 -timeout=2 -max_len=1048577: every input
// must be decoded or refused within those bounds.
#include "platform/AutomationClient.h"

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
    if (size < 1 || size > (1u << 20) + 1)
        return 0;
    const uint8_t selector = data[0];
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto length = static_cast<int32_t>(bytes.size());
    if (selector & 1) {
        server().call("imh10", {length, bytes});
    } else {
        std::string_view format = kFormats[(selector >> 1) % std::size(kFormats)];
        server().call("imh07", {100, length, format, bytes});
    }
    return 0;
}
