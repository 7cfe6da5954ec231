#pragma once

#include <cstdint>
#include <string>

// What the System information window and the online requests tell about the
// program and the computer.
struct SystemFacts {
    std::string version;  // the program's, "1.0.0"
    std::string os;       // modMain::GetOSVersionText
    std::string speed;    // modSystemInfo::GetProcessorSpeed
    int16_t processors{}; // modSystemInfo::GetProcessorCount
    std::string memory;   // modSystemInfo::GetMemorySize
    std::string display;  // modSystemInfo::GetDisplayInfo, empty without one
    std::string screen;   // modSystemInfo::GetScreenMode
};

// Read from the program and the system now.
SystemFacts CurrentSystemFacts();

// The display as the "Graphics" line shows it and the online requests send
// it: the display device, or where none is found the screen's mode.
std::string GraphicsText(const SystemFacts& facts);

// The System information page: a small HTML table of the program's version
// and the five texts, each value escaped for HTML, its cells padded so that
// a name stands clear of its value. Where no display device
// is found, the "Graphics" line shows the screen's mode.
std::string SystemInfoPage(const SystemFacts& facts);
