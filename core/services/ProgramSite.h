#pragma once

#include <string>

// The program's own name and version, and the maker's web site that the
// credit lines, the e-mail text, the online pages and the Help menu name.
// The site comes from the settings ("Global": "SiteName", "SiteHost",
// "SiteScheme"), so an installation can point it elsewhere; its defaults name
// no real host.
namespace modMain {

inline constexpr const char* ProgramName = "Tesselo";
inline constexpr const char* ProgramVersion = "1.0.0";

struct WebSite {
    std::string name;   // shown in texts, e.g. "Tesselo"
    std::string host;   // e.g. "tesselo.example"
    std::string scheme; // "https" unless configured otherwise

    // scheme + "://" + host, e.g. "https://tesselo.example".
    std::string Root() const;
};

// The configured site, read from the settings at every call.
WebSite ConfiguredSite();

// "Created by Tesselo! - " and the configured site, at the foot of prints.
std::string CreditLine();

} // namespace modMain
