/*
 * Builds short texts about the machine (processor speed and count, memory, display adapter, screen
 * mode, operating system) from Linux system files, sysconf and the screen metrics. File lookups go
 * through underRoot, so SetSystemRoot redirects them together; the processor count and the screen
 * mode don't follow it. Small parsers return an empty optional for what they can't read, and the
 * public functions turn that into a zero, an empty text or a substitute instead of failing. Files
 * are read again at each call.
 */
#include "app/modSystemInfo.h"

#include "platform/gui/Screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared by the whole process and changed without a lock. It is never empty, because SetSystemRoot
// puts "/" in place of an empty path.
fs::path systemRoot = "/";

// Under the root: "/proc/cpuinfo" becomes root/proc/cpuinfo.
fs::path underRoot(const char* path) { return modSystemInfo::SystemRoot() / fs::path(path).relative_path(); }

// Reads to the end of the stream instead of asking for the size first, since files under /proc
// report a size of 0. An empty file gives an empty text; only one that can't be opened gives no
// value.
std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Text after the number is ignored, so a unit may follow it. The finite check is needed because
// stod also accepts "inf" and "nan".
std::optional<double> number(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == 0 || !std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Unlike number, this refuses trailing text, so callers trim the newline first. Base 16 accepts
// the "0x" prefix: "0x8086" gives 32902.
std::optional<unsigned long> hexNumber(const std::string& text) {
    try {
        size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        if (used != text.size())
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The value of "name : value" of the first line that names it.
std::optional<std::string> fieldOf(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first colon, so the value may hold further colons. The name is trimmed
        // before comparing because cpuinfo pads its names with tabs.
        const auto colon = line.find(':');
        if (colon != std::string::npos && trimmed(std::string_view(line).substr(0, colon)) == name)
            return trimmed(std::string_view(line).substr(colon + 1));
    }
    return std::nullopt;
}

// The cpufreq file holds kilohertz: 3600000 gives 3600. If it is absent or unreadable as a number,
// the first "cpu MHz" of cpuinfo is used.
std::optional<double> processorMegahertz() {
    if (const auto kilohertz = readText(underRoot("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")))
        if (const auto value = number(trimmed(*kilohertz)))
            return *value / 1000;
    if (const auto cpuinfo = readText(underRoot("/proc/cpuinfo")))
        if (const auto field = fieldOf(*cpuinfo, "cpu MHz"))
            return number(*field);
    return std::nullopt;
}

// os-release's value: unquoted, with its backslash escapes undone.
std::string shellValue(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    std::string plain;
    for (size_t i = 0; i < value.size(); ++i) {
        // Only double quotes have escapes; in single quotes a backslash is plain text. A backslash
        // at the very end has nothing to escape and is kept.
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
            ++i;
        plain += value[i];
    }
    return plain;
}

std::string prettyName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const auto text = readText(underRoot(path));
        if (!text)
            continue;
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("PRETTY_NAME=", 0) == 0)
                return trimmed(shellValue(trimmed(std::string_view(line).substr(12))));
        // The first file that opens decides, even when it has no PRETTY_NAME; the second path
        // serves only when the first can't be opened.
        return "";
    }
    return "";
}

// "6.1.0-18-amd64" gives 6, 1 and 0.
std::string kernelNumbers(const std::string& release) {
    std::string joined;
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        unsigned long part = 0;
        size_t digits = at;
        while (digits < release.size() && std::isdigit(static_cast<unsigned char>(release[digits])))
            ++digits;
        // At most nine digits are converted, so stoul can't overflow and throw; a longer run, or
        // none, counts as 0.
        if (digits > at && digits - at < 10)
            part = std::stoul(release.substr(at, digits - at));
        joined += (i ? "|" : "") + std::to_string(part);
        // Without a dot after the digits the rest is skipped and the remaining parts become 0:
        // "6.1-rc3" gives "6|1|0".
        at = digits < release.size() && release[digits] == '.' ? digits + 1 : release.size();
    }
    return joined;
}

std::string hexDigits(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04lx", value);
    return text;
}

// "Vendor Device" from the pci.ids database, when it names both.
std::optional<std::string> pciName(unsigned long vendor, unsigned long device) {
    for (const char* path : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"}) {
        std::ifstream in(underRoot(path));
        if (!in)
            continue;
        const std::string vendorId = hexDigits(vendor);
        // Device lines start with one tab and subsystem lines with two, so a match at position 0
        // skips the subsystems.
        const std::string deviceId = "\t" + hexDigits(device) + " ";
        std::optional<std::string> vendorName;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            if (line[0] != '\t') {
                if (vendorName)
                    break; // past the vendor's devices
                if (line.rfind(vendorId + " ", 0) == 0)
                    vendorName = trimmed(std::string_view(line).substr(vendorId.size()));
            } else if (vendorName && line.rfind(deviceId, 0) == 0) {
                return *vendorName + " " + trimmed(std::string_view(line).substr(deviceId.size()));
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<unsigned long> pciValue(const fs::path& device, const char* file) {
    const auto text = readText(device / file);
    return text ? hexNumber(trimmed(*text)) : std::nullopt;
}

std::optional<std::string> displayAdapter() {
    std::error_code error;
    std::vector<fs::path> devices;
    // The error_code overloads keep a missing or unreadable folder from throwing; the list then
    // just stays empty or short.
    for (fs::directory_iterator it(underRoot("/sys/bus/pci/devices"), error), end; !error && it != end;
         it.increment(error))
        devices.push_back(it->path());
    // Directory order is unspecified; sorting makes the same adapter come first on every call.
    std::sort(devices.begin(), devices.end());
    for (const fs::path& device : devices) {
        const auto deviceClass = pciValue(device, "class");
        // The top byte of the 24-bit class is the PCI base class, 0x03 for display controllers:
        // 0x030000 >> 16 is 0x03.
        if (!deviceClass || (*deviceClass >> 16) != 0x03)
            continue;
        const unsigned long vendor = pciValue(device, "vendor").value_or(0);
        const unsigned long model = pciValue(device, "device").value_or(0);
        // Without a database name the ids stand in, such as "8086:3e92"; an unreadable id shows as
        // "0000".
        return trimmed(pciName(vendor, model).value_or(hexDigits(vendor) + ":" + hexDigits(model)));
    }
    return std::nullopt;
}

} // namespace

namespace modSystemInfo {

fs::path SystemRoot() { return systemRoot; }

// An empty root would make underRoot's paths relative to the working directory, hence "/".
void SetSystemRoot(const fs::path& root) { systemRoot = root.empty() ? fs::path("/") : root; }

std::string SpeedText(double megahertz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fGHz", megahertz / 1000);
    return text;
}

// Rounds to the nearest mebibyte: 16316364 kB is 15933.95, shown as "15934MB".
std::string MemorySizeText(uint64_t bytes) {
    const double mebibytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    return std::to_string(static_cast<uint64_t>(std::nearbyint(mebibytes))) + "MB";
}

std::string GetProcessorSpeed() { return SpeedText(processorMegahertz().value_or(0)); }

int16_t GetProcessorCount() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which becomes 0; clamping before the cast keeps large counts
    // from wrapping.
    return static_cast<int16_t>(std::clamp<long>(online, 0, std::numeric_limits<int16_t>::max()));
}

// The 1e15 limit keeps the product with 1024 within 64 bits. A missing or unusable MemTotal gives
// "0MB".
std::string GetMemorySize() {
    uint64_t bytes = 0;
    if (const auto meminfo = readText(underRoot("/proc/meminfo")))
        if (const auto field = fieldOf(*meminfo, "MemTotal")) // "16316364 kB"
            if (const auto kibibytes = number(*field); kibibytes && *kibibytes >= 0 && *kibibytes < 1e15)
                bytes = static_cast<uint64_t>(*kibibytes) * 1024;
    return MemorySizeText(bytes);
}

std::string GetDisplayInfo() {
    const auto adapter = displayAdapter();
    if (!adapter)
        return "";
    return *adapter + " (" + GetScreenMode() + ")";
}

std::string GetScreenMode() {
    const platform::gui::ScreenMetrics screen = platform::gui::screenMetrics();
    return std::to_string(screen.widthPixels) + "x" + std::to_string(screen.heightPixels) + " - " +
           std::to_string(screen.depth) + "bpp";
}

} // namespace modSystemInfo

namespace modMain {

std::string GetOSVersionText() {
    const std::string release = trimmed(readText(underRoot("/proc/sys/kernel/osrelease")).value_or(""));
    std::string name = prettyName();
    if (name.empty())
        name = "??" + kernelNumbers(release);
    return name + " (" + release + ")";
}

} // namespace modMain
