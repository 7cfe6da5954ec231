/*
 * Checks the texts that describe the computer, from the operating system's name to the HTML page
 * that shows them together. The tests that read the system first build a SystemTree, an empty
 * folder tree that stands in for the system's files, and then write into it what the next
 * expectation needs. The readers are called again as files are added, so the order of the writes
 * shows which source wins over which. The test of the page's markup needs no tree, as it hands
 * SystemInfoPage its facts directly.
 */
#include "SystemTree.h"
#include "app/SystemInfoPage.h"
#include "app/modSystemInfo.h"
#include "platform/gui/Screen.h"

#include <gtest/gtest.h>

using namespace modSystemInfo;

namespace {

// A screen of 1024 x 768 pixels of 32 bits while it lives.
class FixedScreen {
public:
    FixedScreen() { platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 32}); }
    ~FixedScreen() { platform::gui::setScreenMetrics(std::nullopt); }
};

} // namespace

TEST(SystemInfo, TheOperatingSystemIsItsNameAndKernelRelease) {
    SystemTree tree;
    // Nothing readable: the fallback name with three zeros.
    EXPECT_EQ(modMain::GetOSVersionText(), "??0|0|0 ()");

    // The three numbers come from the start of the release: 6.1.0-18-amd64 gives 6|1|0, while the
    // brackets hold the whole release without its newline.
    tree.write("/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    EXPECT_EQ(modMain::GetOSVersionText(), "??6|1|0 (6.1.0-18-amd64)");
    tree.write("/usr/lib/os-release", "NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    EXPECT_EQ(modMain::GetOSVersionText(), "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)");
    // /etc comes first, and its quotes and escapes are undone.
    tree.write("/etc/os-release", "ID=x\nPRETTY_NAME='Rock & \"Roll\"'\n");
    EXPECT_EQ(modMain::GetOSVersionText(), "Rock & \"Roll\" (6.1.0-18-amd64)");
    // The file itself holds a backslash before each inner quote, and these must be gone from the
    // name.
    tree.write("/etc/os-release", "PRETTY_NAME=\"Say \\\"hi\\\"\"\n");
    EXPECT_EQ(modMain::GetOSVersionText(), "Say \"hi\" (6.1.0-18-amd64)");
}

TEST(SystemInfo, SpeedFromCpufreqElseCpuinfoInGigahertz) {
    SystemTree tree;
    EXPECT_EQ(GetProcessorSpeed(), "0.0GHz");
    // 1795.897 MHz is 1.795897 GHz, which rounds to 1.8; the second processor would give 3.0GHz.
    tree.write("/proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 1795.897\n\n"
                                "processor\t: 1\ncpu MHz\t\t: 3000.000\n");
    EXPECT_EQ(GetProcessorSpeed(), "1.8GHz");                                         // the first processor's
    // The cpuinfo file stays in place, so 3.4GHz (3400000 / 1000000) shows that cpufreq wins when
    // both can be read.
    tree.write("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n"); // kHz
    EXPECT_EQ(GetProcessorSpeed(), "3.4GHz");
    // The count depends on the machine that runs the test, so only a lower bound can be checked.
    EXPECT_GE(GetProcessorCount(), 1);
}

TEST(SystemInfo, MemoryInWholeMegabytesHalvesToEvenBeyondFourGigabytes) {
    SystemTree tree;
    EXPECT_EQ(GetMemorySize(), "0MB");
    // Kibibytes are divided by 1024 and a half goes to the even neighbour: 523776 gives 511.5 and
    // 524800 gives 512.5, and both become 512. 6291456 KiB are 6442450944 bytes, more than an
    // unsigned 32-bit number holds.
    const struct {
        const char* kibibytes;
        const char* text;
    } cases[] = {
        {"524288", "512MB"},    // 512 MiB
        {"523776", "512MB"},    // 511.5 MiB
        {"524800", "512MB"},    // 512.5 MiB
        {"525312", "513MB"},    // 513 MiB
        {"6291456", "6144MB"},  // 6 GiB: beyond what 32 bits count
        {"67108864", "65536MB"} // 64 GiB
    };
    for (const auto& c : cases) {
        tree.write("/proc/meminfo", std::string("MemTotal:       ") + c.kibibytes + " kB\nMemFree: 1 kB\n");
        EXPECT_EQ(GetMemorySize(), c.text) << c.kibibytes;
    }
}

TEST(SystemInfo, TheFirstDisplayDeviceInAddressOrderWithTheScreenMode) {
    const FixedScreen screen;
    SystemTree tree;
    EXPECT_EQ(GetDisplayInfo(), "");
    // The devices are written out of address order. 0000:00:00.0 sorts first, but its class begins
    // with 06, so the first one of class 03, 0000:00:02.0, is taken ahead of 0000:01:00.0.
    tree.pciDevice("0000:01:00.0", "0x030200", "0x10de", "0x1c8d");
    tree.pciDevice("0000:00:1f.3", "0x040300", "0x8086", "0x9dc8"); // audio
    tree.pciDevice("0000:00:02.0", "0x030000", "0x8086", "0x5916");
    tree.pciDevice("0000:00:00.0", "0x060000", "0x8086", "0x5904"); // host bridge
    // Without the database: the numbers.
    EXPECT_EQ(GetDisplayInfo(), "8086:5916 (1024x768 - 32bpp)");

    // Device 5916 must be found among the devices of vendor 8086, past its neighbour 5904, and the
    // spaces around both names are trimmed.
    tree.write("/usr/share/misc/pci.ids", "# comment\n"
                                          "10de  NVIDIA Corporation\n"
                                          "\t1c8d  GP107M\n"
                                          "8086   Intel Corporation  \n"
                                          "\t5904  Xeon E3-1200 v6/7th Gen Core Processor Host Bridge\n"
                                          "\t5916    HD Graphics 620  \n"
                                          "\t\t1025 1094  Acer Aspire\n"
                                          "C 03  Display controller\n");
    EXPECT_EQ(GetDisplayInfo(), "Intel Corporation HD Graphics 620 (1024x768 - 32bpp)");
}

TEST(SystemInfo, ThePageIsTheTableWithEveryValueEscaped) {
    // The last value is the bare screen mode; it is absent from the page below because the display
    // text before it is not empty.
    const SystemFacts facts{"1.0.0",  "Debian <12> & 'bookworm' (6.1.0)",     "2.4GHz",          8,
                            "6144MB", "AT&T <Fast> 'GPU' (1024x768 - 32bpp)", "1024x768 - 32bpp"};
    EXPECT_EQ(SystemInfoPage(facts),
              "<html><head>"
              "<style type='text/css'><!-- body{font-size:8pt;font-family:tahoma} "
              "td{font-size:8pt;vertical-align:top} --></style>"
              "<body scroll=no>"
              "<table border=0 cellpadding=3>"
              "<tr><td><b>Tesselo™</b></td><td>1.0.0</td></tr>"
              "<tr><td><b>OS</b></td><td>Debian &lt;12&gt; &amp; &#39;bookworm&#39; (6.1.0)</td></tr>"
              "<tr><td><b>Speed</b></td><td>2.4GHz</td></tr>"
              "<tr><td><b>Processors</b></td><td>8</td></tr>"
              "<tr><td><b>Memory</b></td><td>6144MB</td></tr>"
              "<tr><td><b>Graphics</b></td><td>AT&amp;T &lt;Fast&gt; &#39;GPU&#39; (1024x768 - 32bpp)</td></tr>"
              "</table></body></html>");
}

TEST(SystemInfo, TheFactsAreReadFromTheSystemAtEachCall) {
    const FixedScreen screen;
    SystemTree tree;
    tree.write("/proc/meminfo", "MemTotal: 1048576 kB\n");
    EXPECT_EQ(CurrentSystemFacts().memory, "1024MB");
    // 2097152 / 1024 is 2048, so a total kept from the first call would fail here.
    tree.write("/proc/meminfo", "MemTotal: 2097152 kB\n");
    const SystemFacts facts = CurrentSystemFacts();
    EXPECT_EQ(facts.memory, "2048MB");
    EXPECT_EQ(facts.version, "1.0.0");
    EXPECT_EQ(facts.display, "");
}

TEST(SystemInfo, WithoutADisplayDeviceTheGraphicsLineShowsTheScreensMode) {
    const FixedScreen screen;
    SystemTree tree; // no PCI device at all
    const SystemFacts facts = CurrentSystemFacts();
    EXPECT_EQ(facts.display, "");
    EXPECT_NE(SystemInfoPage(facts).find("<tr><td><b>Graphics</b></td><td>1024x768 - 32bpp</td></tr>"),
              std::string::npos);
}
