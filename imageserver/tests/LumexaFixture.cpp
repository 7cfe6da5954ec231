/*
 * Copies the server library into a temporary folder, loads and registers it there, and sends the
 * tests' calls to it through the automation client. That installation is a function-local static,
 * made by whichever needs it first and shared for the rest of the process. The other helpers make
 * source pictures, decode result bytes into sizes and samples, and build reference encodings with
 * Magick++. Two encodings meet in comparableEncoding(), which drops what may differ between equal
 * pictures, so tests should pass both sides through it.
 */
#include "imageserver/tests/LumexaFixture.h"

#include "platform/AutomationAbi.h"
#include "platform/Process.h"
#include "testsupport/TempDir.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace lumexatest {

namespace {

std::filesystem::path buildBinFolder() {
    if (const char* bin = std::getenv("TESSELO_BUILD_BIN"); bin && *bin)
        return bin;
    // Without the variable, or with an empty one, liblumexa.so is expected beside the running test
    // program.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

InstalledServer install() {
    static testsupport::TempDir folder; // lives as long as the process
    InstalledServer server;
    server.buildBin = buildBinFolder();
    server.folder = folder.path();
    server.library = folder.path() / "liblumexa.so";
    std::filesystem::copy_file(server.buildBin / "liblumexa.so", server.library);
    // The handle is never closed: the registered server runs from this library, and
    // exportedSymbol() counts on finding it still loaded.
    void* handle = dlopen(server.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load the server: ") + dlerror());
    auto registerServer =
        reinterpret_cast<AutomationRegisterServerFunction>(dlsym(handle, AUTOMATION_REGISTER_SERVER_EXPORT));
    if (!registerServer || registerServer() != AUTOMATION_OK)
        throw std::runtime_error("the server did not register");
    return server;
}

// Installs the server before the first test, after main() has given the
// process its private registry folder.
class InstallServer : public testing::Environment {
public:
    void SetUp() override { installedServer(); }
};

// GoogleTest owns the environment and deletes it. Registering it only queues SetUp(), so nothing
// is installed during static initialization.
[[maybe_unused]] testing::Environment* const installation = testing::AddGlobalTestEnvironment(new InstallServer);

} // namespace

const InstalledServer& installedServer() {
    static const InstalledServer server = install();
    return server;
}

void* exportedSymbol(const char* name) {
    // RTLD_NOLOAD yields the copy that install() loaded, never a second one with state of its own.
    // A name the library does not export gives null.
    return dlsym(dlopen(installedServer().library.c_str(), RTLD_NOW | RTLD_NOLOAD), name);
}

std::string call(std::string_view method, std::initializer_list<platform::AutomationValue> arguments) {
    // The identifier can be resolved only once the server is registered, so the installation comes
    // first.
    installedServer();
    return platform::createObject("Lumexa.clsLumexa").call(method, arguments);
}

// Searching backwards from position 0 tests the start alone, so the mark further inside a
// picture's bytes does not count.
bool isErrorResult(const std::string& result) { return result.rfind("|_error_|", 0) == 0; }

Magick::Image varied(size_t width, size_t height) {
    Magick::Image image = solid(width, height, "black");
    image.modifyImage();
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // Pixel (1, 0) gets red 4099 + 1 = 4100, green 4 * 7919 + 1 = 31677 and blue (4099 +
            // 11 * 7919 + 1) % 65536 = 25673.
            auto sample = [&](size_t a, size_t b) {
                return static_cast<MagickCore::Quantum>((a * 4099 + b * 7919 + 1) % 65536);
            };
            image.pixelColor(x, y, Magick::Color(sample(x, y), sample(y, x + 3), sample(x + y, 11), 0));
        }
    return image;
}

Magick::Image blocks(size_t width, size_t height, size_t colours) {
    std::vector<uint16_t> rgb;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // Cells are numbered row by row and the numbers wrap at `colours`, which must not be
            // 0. At width 50 with 7 colours, pixel (12, 7) lies in cell (2 + 1 * 10) % 7 = 5,
            // whose colour is 185, 199, 9. As 37 is odd, up to 256 colours differ in red already.
            const size_t cell = (x / 5 + y / 5 * (width / 5)) % colours;
            for (size_t channel : {cell * 37 % 256, cell * 91 % 256, cell * 53 % 256})
                rgb.push_back(static_cast<uint16_t>(channel * 257));
        }
    return fromSamples(width, height, rgb);
}

Magick::Image decode(const std::string& bytes) {
    Magick::Image image;
    image.read(Magick::Blob(bytes.data(), bytes.size()));
    return image;
}

// `size` must lie between 40 and 65535: the last signature ends at byte 40, and only the two low
// bytes of the big-endian length are filled in. A size of 600 is stored as 0, 0, 2, 88.
Magick::Blob iccProfile(size_t size) {
    std::string bytes(size, '\0');
    bytes[2] = static_cast<char>(size >> 8);
    bytes[3] = static_cast<char>(size & 0xFF);
    bytes.replace(12, 4, "mntr");
    bytes.replace(16, 4, "RGB ");
    bytes.replace(20, 4, "XYZ ");
    bytes.replace(36, 4, "acsp");
    return Magick::Blob(bytes.data(), bytes.size());
}

Rgb8 pixelAt(const std::string& bytes, size_t x, size_t y, const std::string& formatHint) {
    Magick::Image image;
    if (!formatHint.empty())
        image.magick(formatHint);
    image.read(Magick::Blob(bytes.data(), bytes.size()));
    image.classType(MagickCore::DirectClass);
    Magick::ColorRGB colour = image.pixelColor(x, y);
    // Adding 0.5 rounds to the nearest value; the bare cast would turn 254.99 into 254.
    auto eight = [](double value) { return static_cast<int>(value * 255 + 0.5); };
    return {eight(colour.red()), eight(colour.green()), eight(colour.blue())};
}

bool near(const Rgb8& a, const Rgb8& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Rgb8& colour) {
    return out << "(" << colour.red << "," << colour.green << "," << colour.blue << ")";
}

std::pair<size_t, size_t> sizeOf(const std::string& bytes) {
    Magick::Image image = decode(bytes);
    return {image.columns(), image.rows()};
}

int32_t length(const std::string& bytes) { return static_cast<int32_t>(bytes.size()); }

std::vector<uint16_t> rgbSamples(const std::string& bytes) {
    Magick::Image image = decode(bytes);
    std::vector<uint16_t> samples(image.columns() * image.rows() * 3);
    // Exporting as "RGB" expands palette and grey pictures too, so pictures stored differently can
    // be compared sample by sample.
    image.write(0, 0, image.columns(), image.rows(), "RGB", MagickCore::ShortPixel, samples.data());
    return samples;
}

Magick::Image fromSamples(size_t width, size_t height, const std::vector<uint16_t>& rgb) {
    Magick::InitializeMagick(nullptr);
    Magick::Image image(width, height, "RGB", MagickCore::ShortPixel, rgb.data());
    // Encoders then keep all 16 bits; a caller that wants an 8-bit file lowers the depth
    // afterwards.
    image.depth(16);
    return image;
}

Magick::Image readLikeTheServer(const std::string& bytes, const std::string& format) {
    Magick::Image image;
    image.subRange(1);
    if (!format.empty())
        image.magick(format);
    // Magick++ throws a warning after the pixels are in place, so the picture is still usable.
    // Errors are not caught and reach the caller.
    try {
        image.read(Magick::Blob(bytes.data(), bytes.size()));
    } catch (const Magick::Warning&) {
    }
    return image;
}

std::string writeLikeTheServer(Magick::Image image) {
    image.repage();
    image.magick(image.magick());
    Magick::Blob blob;
    image.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

std::string convertedLikeTheServer(const std::string& source, size_t quality, const std::string& format,
                                   std::optional<MagickCore::CompressionType> compression) {
    Magick::Image image = readLikeTheServer(source);
    image.quality(quality);
    // Taken before the new format is set, which would overwrite the one the source was read in.
    const bool sameFormat = image.magick() == format;
    image.magick(format);
    const std::string first = writeLikeTheServer(image);
    if (sameFormat)
        return first;
    // Decoding anew leaves behind the settings of the first picture, the quality among them. The
    // format is named because some, such as TGA, have no signature to be recognised by.
    Magick::Image second = readLikeTheServer(first, format);
    if (compression)
        second.compressType(*compression);
    return writeLikeTheServer(second);
}

std::vector<std::pair<std::string, std::string>> pngChunks(const std::string& png) {
    std::vector<std::pair<std::string, std::string>> list;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {{"not a PNG", png.substr(0, 100)}};
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, hence 12
    // bytes besides the data. IHDR with its 13 bytes starts at 8, so the next chunk starts at 33.
    // A length that runs past the end gives the data there is and ends the loop.
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[at + i])); };
        const uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        std::string type = png.substr(at + 4, 4);
        std::string data = png.substr(at + 8, length);
        if (type == "tIME")
            data.clear();
        else if ((type == "tEXt" || type == "zTXt") && data.rfind("date:", 0) == 0)
            data.resize(data.find('\0')); // the key alone
        list.emplace_back(type, data);
        at += 12 + size_t{length};
    }
    return list;
}

namespace {

// Marks every byte that the header, directories, values, strips and tiles account for, then clears
// the rest. The size stays the same, so encodings of different lengths still compare unequal.
std::string tiffWithPaddingZeroed(const std::string& tiff) {
    const bool little = tiff.compare(0, 4, std::string("II*\0", 4)) == 0;
    // Reads an unsigned number in the file's byte order: bytes 1, 2 are 513 in a little-endian
    // file and 258 in a big-endian one. A number reaching past the end reads as 0, which also ends
    // the walk through the directories.
    auto number = [&](uint64_t at, uint64_t size) {
        uint64_t value = 0;
        for (uint64_t i = 0; i < size && at + size <= tiff.size(); ++i)
            value |= uint64_t{static_cast<uint8_t>(tiff[at + (little ? i : size - 1 - i)])} << (8 * i);
        return value;
    };
    auto typeSize = [](uint64_t type) -> uint64_t {
        switch (type) {
        case 3:
        case 8: return 2;
        case 4:
        case 9:
        case 11: return 4;
        case 5:
        case 10:
        case 12: return 8;
        default: return 1;
        }
    };
    std::vector<bool> held(tiff.size(), false);
    auto hold = [&](uint64_t from, uint64_t size) {
        for (uint64_t i = from; i < from + size && i < held.size(); ++i)
            held[i] = true;
    };
    hold(0, 8);
    uint64_t directory = number(4, 4);
    // An offset of 0 ends the chain; the count stops one that leads back to itself.
    for (int count = 0; directory != 0 && directory < tiff.size() && count < 100; ++count) {
        const uint64_t entries = number(directory, 2);
        // Two bytes for the number of entries, 12 for each entry, and four for the offset of the
        // next directory.
        hold(directory, 2 + 12 * entries + 4);
        std::vector<uint64_t> offsets, sizes; // of the strips or tiles
        for (uint64_t entry = 0; entry < entries; ++entry) {
            const uint64_t at = directory + 2 + 12 * entry, tag = number(at, 2), type = number(at + 2, 2);
            const uint64_t count = number(at + 4, 4), size = typeSize(type) * count;
            // Values of up to four bytes sit in the entry itself, larger ones at the offset it
            // gives: one 2-byte number is inline, three of them (6 bytes) are not.
            const uint64_t values = size > 4 ? number(at + 8, 4) : at + 8;
            hold(values, size);
            // Tags 273 and 279 are the offsets and byte counts of strips, 324 and 325 those of
            // tiles. They are paired only after the loop, when both lists are complete.
            if (tag == 273 || tag == 279 || tag == 324 || tag == 325)
                for (uint64_t i = 0; i < count; ++i)
                    (tag == 273 || tag == 324 ? offsets : sizes)
                        .push_back(number(values + i * typeSize(type), typeSize(type)));
        }
        for (size_t i = 0; i < offsets.size() && i < sizes.size(); ++i)
            hold(offsets[i], sizes[i]);
        directory = number(directory + 2 + 12 * entries, 4);
    }
    std::string zeroed = tiff;
    for (size_t i = 0; i < zeroed.size(); ++i)
        if (!held[i])
            zeroed[i] = '\0';
    return zeroed;
}

} // namespace

std::string comparableEncoding(const std::string& bytes) {
    if (bytes.compare(0, 4, std::string("II*\0", 4)) == 0 || bytes.compare(0, 4, std::string("MM\0*", 4)) == 0)
        return tiffWithPaddingZeroed(bytes);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return bytes;
    std::string chunks;
    // The size before the data keeps chunk boundaries distinct. CRCs are left out, as that of a
    // time chunk changes with the time.
    for (const auto& [type, data] : pngChunks(bytes))
        chunks += type + std::to_string(data.size()) + ":" + data;
    // Walked again over the raw bytes, because pngChunks() shortens some data and its sizes no
    // longer add up to positions.
    size_t end = 8; // of the whole chunks: what follows them counts too
    while (end + 12 <= bytes.size()) {
        const auto byte = [&](size_t i) { return uint32_t{static_cast<uint8_t>(bytes[end + i])}; };
        end += 12 + size_t{byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3)};
    }
    // A last chunk cut short puts `end` past the bytes, where substr() would throw.
    return chunks + "after the chunks:" + bytes.substr(std::min(end, bytes.size()));
}

const std::string& convertProgram() {
    static const std::string program = access("/usr/bin/convert-im6.q16", X_OK) == 0 ? "/usr/bin/convert-im6.q16" : "";
    return program;
}

bool runConvert(const std::vector<std::string>& arguments) {
    auto process = platform::Process::start(convertProgram(), arguments);
    // False as well when the process does not start or does not end within the wait.
    return process && process->waitFor(120000) && process->exitCode() == 0;
}

std::vector<std::pair<std::string, std::string>> infoPairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // "a|b=1=2|" gives ("a", ""), ("b", "1=2") and ("", ""): only the first '=' divides, and a
    // closing '|' adds an empty pair. Empty text gives no pairs.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('|', start);
        std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t equals = item.find('=');
        pairs.emplace_back(item.substr(0, equals), equals == std::string::npos ? "" : item.substr(equals + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pairs;
}

// The first of repeated keys wins, and "<missing>" tells an absent key from one with an empty
// value.
std::string infoValue(const std::string& text, const std::string& key) {
    for (const auto& [k, v] : infoPairs(text))
        if (k == key)
            return v;
    return "<missing>";
}

std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 2]);
        // n bytes in a group give n + 1 digits, and '=' fills up to four: "M" becomes "TQ==".
        for (size_t k = 0; k < 4; ++k)
            out += i + k <= bytes.size() ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Looks into every server folder under the temporary directory, whichever process made it, so a
// test needs that directory to itself.
std::vector<std::filesystem::path> serverTemporaryFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (folder.is_directory() && folder.path().filename().string().starts_with("lumexa-"))
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                if (entry.path().filename() != "owner.lock")
                    files.push_back(entry.path());
    return files;
}

FullDisk::FullDisk() {
    getrlimit(RLIMIT_FSIZE, &old_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Ignored before the limit drops, since SIGXFSZ would otherwise end the process at the first
    // write beyond it.
    sigaction(SIGXFSZ, &ignore, &oldSignal_);
    rlimit limit = old_;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() {
    // Undone in the opposite order, so that the signal stays ignored for as long as the low limit
    // holds. Both settings apply to all threads of the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    sigaction(SIGXFSZ, &oldSignal_, nullptr);
}

} // namespace lumexatest
