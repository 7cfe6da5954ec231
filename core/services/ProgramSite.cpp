/*
 * Joins the scheme and host settings into the site address and the credit text; each setting is
 * read separately and has its own default.
 */
#include "core/services/ProgramSite.h"

#include "core/services/modMainSettings.h"

namespace modMain {

std::string WebSite::Root() const { return scheme + "://" + host; }

WebSite ConfiguredSite() {
    return {ReadSetting("Global", "SiteName", "Tesselo"), ReadSetting("Global", "SiteHost", "tesselo.example"),
            ReadSetting("Global", "SiteScheme", "https")};
}

std::string CreditLine() { return "Created by Tesselo! - " + ConfiguredSite().Root(); }

} // namespace modMain
