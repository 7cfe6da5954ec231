/*
 * Gathers the facts about program and computer into one SystemFacts and renders such a set as an
 * HTML page. The page reads only the facts passed in, so it can be built from any set without
 * asking the system again.
 */
#include "app/SystemInfoPage.h"

#include "app/HtmlText.h"
#include "app/modSystemInfo.h"
#include "core/services/ProgramSite.h"

SystemFacts CurrentSystemFacts() {
    // The values fill the struct by position, so their order must stay that of its fields.
    return {modMain::ProgramVersion,
            modMain::GetOSVersionText(),
            modSystemInfo::GetProcessorSpeed(),
            modSystemInfo::GetProcessorCount(),
            modSystemInfo::GetMemorySize(),
            modSystemInfo::GetDisplayInfo(),
            modSystemInfo::GetScreenMode()};
}

std::string GraphicsText(const SystemFacts& facts) { return facts.display.empty() ? facts.screen : facts.display; }

std::string SystemInfoPage(const SystemFacts& facts) {
    const auto row = [](const char* name, const std::string& value) {
        // Only the value is escaped; name goes in as it is and must already be valid HTML.
        return std::string("<tr><td><b>") + name + "</b></td><td>" + HtmlEscaped(value) + "</td></tr>";
    };
    return "<html><head>"
           "<style type='text/css'><!-- body{font-size:8pt;font-family:tahoma} td{font-size:8pt;vertical-align:top} "
           "--></style>"
           "<body scroll=no>"
           "<table border=0 cellpadding=3>" +
           row("Tesselo™", facts.version) + row("OS", facts.os) + row("Speed", facts.speed) +
           row("Processors", std::to_string(facts.processors)) + row("Memory", facts.memory) +
           row("Graphics", GraphicsText(facts)) + "</table></body></html>";
}
