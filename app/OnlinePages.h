#pragma once

#include "app/SystemInfoPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The pages of the online dialog and how it reads the addresses its pages
// lead to. Plain functions: the dialog shows what they make.
namespace online {

// The two colours of the dialog's scheme that colour a page: the top bar's
// ButtonBackColor and FadeStartColor, as colour values.
struct PageColors {
    int32_t buttonBack = 0;
    int32_t fadeStart = 0;
};

enum class PageKind {
    Server, // its form goes to the web application
    Local,  // its form only confirms, by going to the page's own address
};

// One action of the dialog: its title, its intro text (HTML) and its page.
struct OnlineAction {
    std::string title;
    std::string intro;
    PageKind kind;
    std::string actionName; // of a server page: "VersionCheck", "NewsCheck", "Support"
};

// The actions 0 check for updates, 1 news, 3 support message, 4 web site
// and 5 FAQ database; nothing for any other number. The site's name is
// escaped where the intro names it.
std::optional<OnlineAction> ActionPage(int32_t Action, const std::string& siteName);

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A page's form: where it goes (empty: the page's own address) and its
// hidden fields in document order.
struct PageForm {
    std::string action;
    FormFields fields;
};

// The web application's address of an action, always over HTTPS since the
// request carries details of the user's computer: "https://", the host,
// "/reg/Zbportal.dll/" and the action name.
std::string ServerAddress(const std::string& host, const std::string& actionName);
// The fields of the request after "Connect": ProductID, Background,
// Foreground, Version, OS, CPUspeed, CPUs, Memory, Video.
FormFields OnlineRequest(const PageColors& colors, const SystemFacts& facts);
// A server page's form: its address, "Connect" "True", then the request.
PageForm ServerForm(const std::string& host, const std::string& actionName, const PageColors& colors,
                    const SystemFacts& facts);
// A local page's form: no address, "Connect" "True".
PageForm LocalForm();

// The bodies of the two kinds of page; every field value and the address
// escaped for HTML, the intro text as it is.
std::string BuildServerPage(const std::string& intro, const std::string& actionName, const PageColors& colors,
                            const std::string& host, const SystemFacts& facts);
std::string BuildLocalPage(const std::string& intro, const PageColors& colors);
// The whole document around a body.
std::string OnlinePage(const std::string& body, const PageColors& colors);

// HTML form data: letters, digits and "*-._" as they are, a space as "+",
// every other byte as "%" and two upper-case hexadecimal digits.
std::string FormDataEncoded(const std::string& text);
// The address the browser submits the form to when the button (name and
// value) is pressed: the form's address, "?", then the fields and the
// button as name=value pairs joined by "&".
std::string SubmitAddress(const PageForm& form, const std::string& button, const std::string& value);

enum class Reply {
    GoAhead, // nothing for the dialog: the address is followed
    Cancel,  // the dialog closes, the action not done
    Finish,  // the dialog closes, the action done
};

// What the address means to the dialog of the action: the pairs of its
// query (between the first "?" and the next one or the end, split at "&";
// a piece counts when it holds exactly one "="; names trimmed of blanks,
// in any case, not decoded) naming "Cancel", else "Finish", else "Connect"
// on the actions 4 and 5 (as "Finish").
Reply OnlineReply(const std::string& address, int32_t Action);

} // namespace online
