#pragma once

#include "app/modSystemInfo.h"
#include "testsupport/TempDir.h"

#include <filesystem>
#include <string>

// A computer of the test's own: a folder tree that the system texts read in
// place of the system's files while the object lives.
class SystemTree {
public:
    SystemTree() { modSystemInfo::SetSystemRoot(dir_.path()); }
    ~SystemTree() { modSystemInfo::SetSystemRoot({}); }
    SystemTree(const SystemTree&) = delete;
    SystemTree& operator=(const SystemTree&) = delete;

    // Writes the file at its absolute path under the tree.
    void write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = dir_.path() / std::filesystem::path(path).relative_path();
        std::filesystem::create_directories(file.parent_path());
        testsupport::writeFile(file, text);
    }

    // A PCI device of the class, vendor and device numbers.
    void pciDevice(const std::string& address, const char* deviceClass, const char* vendor, const char* device) const {
        const std::string folder = "/sys/bus/pci/devices/" + address + "/";
        write(folder + "class", std::string(deviceClass) + "\n");
        write(folder + "vendor", std::string(vendor) + "\n");
        write(folder + "device", std::string(device) + "\n");
    }

private:
    testsupport::TempDir dir_;
};
