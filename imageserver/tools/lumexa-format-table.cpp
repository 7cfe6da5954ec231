// The image server's writing of every format it writes, and its reading back
// of what it wrote, on pictures of the largest sizes it takes: for each
// format, size and way (imh07: image data in the format; imh02: a file named
// for it; read: the server reading that file back), whether it gave a
// picture, refused (with why) or ended its process (with the signal), with
// the time the call took and the peak memory of the process that made it.
// Each call runs in a process of its own, this program started again, so a
// call that ends its process ends one row only and each row's memory is its
// own. The server is the liblumexa.so beside this program.
//
//   lumexa-format-table [--sizes 6000x4000,16000x2097] [FORMAT...]
//
// Prints a Markdown table. The pictures are 16-bit gradients in PNG, made
// once in a temporary folder, which is removed at the end. Slow: a size of
// the largest takes a minute or more for some formats.
#include "platform/AutomationClient.h"
#include "platform/ImageServerIdentity.h"

#include <Magick++.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every format the server writes.
const char* const kFormats[] = {
    "BMP",  "BMP2",  "BMP3",  "DIB",   "CUR",   "ICO",   "ICON",   "DCX",  "PCX",   "DPX",    "FITS", "FTS",
    "GIF",  "GIF87", "JBIG",  "JBG",   "BIE",   "JP2",   "J2C",    "J2K",  "JPC",   "JPM",    "JPEG", "JPG",
    "JPE",  "PJPEG", "JNG",   "MIFF",  "MNG",   "MTV",   "OTB",    "PBM",  "PGM",   "PPM",    "PNM",  "PAM",
    "PCD",  "PCDS",  "PDB",   "PICT",  "PCT",   "PNG",   "PNG00",  "PNG8", "PNG24", "PNG32",  "PNG48", "PNG64",
    "PSD",  "PSB",   "PTIF",  "SGI",   "SUN",   "RAS",   "TGA",    "ICB",  "VDA",   "VST",    "TIFF", "TIF",
    "TIFF64", "VICAR", "VIFF", "XV",   "WBMP",  "XBM",   "XPM",    "PM",   "XWD",   "FAX",    "G3",   "G4",
    "GROUP4", "MPC"};

// The widest and the tallest pictures the server takes, and a camera's.
const char* const kSizes = "6000x4000,16000x2097,2097x16000";

std::string self() { return fs::read_symlink("/proc/self/exe").string(); }

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

platform::AutomationObjectRef server() {
    return platform::createObjectFromLibrary((fs::path(self()).parent_path() / lumexa::kLibraryFile).string(),
                                             lumexa::kClassId);
}

// A 16-bit gradient, red along the width, green down the height.
int makeSource(size_t width, size_t height, const std::string& path) {
    Magick::InitializeMagick(nullptr);
    Magick::Image image(Magick::Geometry(width, height), Magick::Color("black"));
    image.modifyImage();
    for (size_t y = 0; y < height; ++y) {
        MagickCore::PixelPacket* row = image.getPixels(0, static_cast<ssize_t>(y), width, 1);
        for (size_t x = 0; x < width; ++x)
            row[x] = {static_cast<MagickCore::Quantum>(30000),
                      static_cast<MagickCore::Quantum>(65535 * y / (height - 1 ? height - 1 : 1)),
                      static_cast<MagickCore::Quantum>(65535 * x / (width - 1 ? width - 1 : 1)), 0};
        image.syncPixels();
    }
    image.depth(16);
    image.write("png:" + path);
    return 0;
}

// One call, in this process: prints "ok <bytes> <seconds>" or
// "refused <seconds> <reason>".
int runRow(const std::string& way, const std::string& format, const std::string& source, const std::string& written) {
    const std::string image = way == "read" ? std::string() : fileBytes(source);
    const auto length = static_cast<int32_t>(image.size());
    const auto started = std::chrono::steady_clock::now();
    std::string result;
    if (way == "imh07") {
        result = server().call("imh07", {100, length, std::string_view(format), std::string_view(image)});
        if (result.rfind("|_error_|", 0) != 0)
            std::ofstream(written, std::ios::binary) << result;
    } else if (way == "imh02") {
        result = server().call("imh02", {length, std::string_view(written), std::string_view(image), 100});
    } else {
        result = server().call("imh01", {std::string_view(written), std::string_view("PNG")});
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result.rfind("|_error_|", 0) == 0) {
        std::string reason = result.substr(9, 160);
        for (char& c : reason)
            if (c == '\n' || c == '|')
                c = ' ';
        std::printf("refused %.1f %s\n", seconds, reason.c_str());
    } else {
        const size_t bytes = way == "imh02" && fs::exists(written) ? fs::file_size(written) : result.size();
        std::printf("ok %zu %.1f\n", bytes, seconds);
    }
    return 0;
}

// Runs this program with the arguments in a process of its own: what it
// printed, how it ended and its peak memory.
struct Child {
    std::string output;
    std::string ending;
    long peakKiB = 0;
};

Child runChild(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {"", "no pipe", 0};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        const std::string program = self();
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    Child child;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        child.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.peakKiB = usage.ru_maxrss;
    if (WIFSIGNALED(status))
        child.ending = std::string("ended by ") + strsignal(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        child.ending = "exit code " + std::to_string(WEXITSTATUS(status));
    return child;
}

std::string cell(const Child& child) {
    if (!child.ending.empty())
        return "**" + child.ending + "** | | " + std::to_string(child.peakKiB / 1024);
    // (The server writes lines of its own when it flattens a picture it reads.)
    std::string output = child.output;
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    std::istringstream words(output.substr(output.rfind('\n') + 1));
    std::string kind, first, seconds;
    words >> kind >> first;
    if (kind == "ok")
        return "ok, " + first + " bytes | " + (words >> seconds, seconds) + " | " + std::to_string(child.peakKiB / 1024);
    std::string reason;
    std::getline(words, reason);
    return "refused:" + reason + " | " + first + " | " + std::to_string(child.peakKiB / 1024);
}

int table(const std::string& sizes, std::vector<std::string> formats) {
    if (formats.empty())
        formats.assign(std::begin(kFormats), std::end(kFormats));
    char folderName[] = "/tmp/lumexa-format-table-XXXXXX";
    if (!mkdtemp(folderName))
        return 1;
    const fs::path folder = folderName;
    setenv("TESSELO_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    std::printf("| format | size | way | result | seconds | peak MiB |\n|---|---|---|---|---|---|\n");
    std::stringstream sizeList(sizes);
    for (std::string size; std::getline(sizeList, size, ',');) {
        const std::string source = (folder / ("source-" + size + ".png")).string();
        const size_t x = size.find('x');
        const Child made = runChild({"--make-source", size.substr(0, x), size.substr(x + 1), source});
        if (!made.ending.empty()) {
            std::fprintf(stderr, "the %s picture could not be made: %s\n", size.c_str(), made.ending.c_str());
            continue;
        }
        for (const std::string& format : formats) {
            const std::string written = (folder / ("written." + lower(format))).string();
            for (const char* way : {"imh07", "imh02", "read"}) {
                if (std::string_view(way) == "read" && !fs::exists(written))
                    continue;
                const Child row = runChild({"--row", way, format, source, written});
                std::printf("| %s | %s | %s | %s |\n", format.c_str(), size.c_str(), way, cell(row).c_str());
                std::fflush(stdout);
            }
            fs::remove(written);
            fs::remove(fs::path(written).replace_extension(".cache"));
        }
        fs::remove(source);
    }
    fs::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 4 && arguments[0] == "--make-source")
            return makeSource(std::stoul(arguments[1]), std::stoul(arguments[2]), arguments[3]);
        if (arguments.size() == 5 && arguments[0] == "--row")
            return runRow(arguments[1], arguments[2], arguments[3], arguments[4]);
        std::string sizes = kSizes;
        std::vector<std::string> formats;
        for (size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == "--sizes" && i + 1 < arguments.size())
                sizes = arguments[++i];
            else
                formats.push_back(arguments[i]);
        }
        return table(sizes, formats);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
