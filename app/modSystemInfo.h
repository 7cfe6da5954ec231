#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Short texts that describe the computer the program runs on, for the
// System information window and the online requests. Each call reads the
// system anew; nothing is kept. The system's files are read under
// SystemRoot(), so tests describe a computer of their own with a folder tree.
namespace modSystemInfo {

// "/" unless set; an empty path goes back to "/".
std::filesystem::path SystemRoot();
void SetSystemRoot(const std::filesystem::path& root);

// The first processor's top speed in GHz with one decimal place, then
// "GHz": from cpufreq's cpuinfo_max_freq, else the first "cpu MHz" of
// /proc/cpuinfo; "0.0GHz" when neither can be read.
std::string GetProcessorSpeed();
// The number of processors online.
int16_t GetProcessorCount();
// The total memory (MemTotal of /proc/meminfo) in whole megabytes (MiB,
// halves to even), then "MB"; "0MB" when it cannot be read.
std::string GetMemorySize();
// The first PCI device, in the order of its address, of the display class
// 0x03: its name from pci.ids, else "vendor:device" in hexadecimal, trimmed,
// then the screen's mode in brackets. Empty when there is none.
std::string GetDisplayInfo();
// The screen's mode: width, "x", height, " - ", colour depth and "bpp".
std::string GetScreenMode();

// The forms of the texts above.
std::string SpeedText(double megahertz);
std::string MemorySizeText(uint64_t bytes);

} // namespace modSystemInfo

namespace modMain {

// The operating system's name (PRETTY_NAME of os-release), then " (", the
// kernel release, ")". Without a name: "??" and the release's first three
// numbers joined by "|" in its place (0 for each one missing).
std::string GetOSVersionText();

} // namespace modMain
