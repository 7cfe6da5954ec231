/*
 * Makes the online dialog's HTML pages and reads the addresses they lead to. ActionPage gives an
 * action's texts and page kind, BuildServerPage or BuildLocalPage turns the intro into a body
 * holding a form, and OnlinePage wraps that body into a document. Pressing a button submits the
 * form by GET, so the hidden fields and the button arrive as a query; SubmitAddress builds the
 * same kind of address, and OnlineReply decides from it whether the dialog closes. The functions
 * keep no state between calls.
 */
#include "app/OnlinePages.h"

#include "app/HtmlText.h"
#include "core/model/clsColorLookup.h"

#include <algorithm>
#include <cctype>

namespace online {

namespace {

std::string hex(int32_t color) { return modMain::SharedColorLookup().RGBtoHEX(color); }

// Only the site's name is escaped. The rest goes in as HTML, because the callers pass fixed text
// with its own tags.
std::string intro(const std::string& siteName, const std::string& rest) {
    return "This will connect to the " + HtmlEscaped(siteName) + " website" + rest;
}

// The attribute values stand in single quotes, so a raw apostrophe in one would end it early;
// names, values and the address therefore all pass through HtmlEscaped. The form is left open for
// body to add its buttons and close it.
std::string formOpening(const PageForm& form) {
    std::string html = "<form method='get' action='" + HtmlEscaped(form.action) + "' style='display:inline;'>";
    for (const auto& [name, value] : form.fields)
        html += "<input type='hidden' name='" + HtmlEscaped(name) + "' value='" + HtmlEscaped(value) + "'>";
    return html;
}

// A browser sends the hidden fields and only the button that was pressed. The hidden "Connect"
// therefore goes along with "Cancel" too, which is why OnlineReply must look for a cancel first.
// "Back" is disabled and is not submitted.
std::string body(const std::string& introText, const PageForm& form, const PageColors& colors) {
    const std::string bbc = hex(colors.buttonBack);
    return "<table cellspacing='0' cellpadding='0' style='width:100%;height:99%'><tr><td valign='top'>"
           "<div style='padding:5px;background-color:" +
           bbc +
           ";'><b>Go to Tesselo! online...</b></div>"
           "<div>&nbsp;</div><div style='padding:5px;'>" +
           introText +
           "<p>If you need to connect to the Internet it's time to do it."
           "<div align='right'style='padding-top:150px;'>Click on the <b><i>Next</i></b> button to continue..."
           "</div></div></td></tr>"
           "<tr><td align='right' valign='bottom'>"
           "<div align='right' valign='center' style='border-top:2px solid " +
           bbc + ";padding-top:4px;'>" + formOpening(form) +
           "<input type='submit' name='Cancel' value='Cancel' class='cmd'>"
           "<span style='width:30px;'>&nbsp;</span>"
           "<input type='submit' name='Back' value='&lt;&lt;&lt; Back' class='cmd' disabled>"
           "<span style='width:5px;'>&nbsp;</span>"
           "<input type='submit' name='Connect' value='Next &gt;&gt;&gt;' class='cmd'>"
           "<span style='width:5px;'>&nbsp;</span>"
           "</form></div></td></tr></table>";
}

// Removes spaces only, not tabs or line ends; a text of nothing but spaces becomes empty.
std::string trimmedBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::string lowered(std::string text) {
    // The characters go through unsigned char because tolower is undefined for negative values
    // other than EOF, which bytes above 127 would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<OnlineAction> ActionPage(int32_t Action, const std::string& siteName) {
    switch (Action) {
    case 0:
        return OnlineAction{"Check for updates...", intro(siteName, " and check for any updates for <b>Tesselo!</b>."),
                            PageKind::Server, "VersionCheck"};
    case 1:
        return OnlineAction{"Check Tesselo! news...",
                            intro(siteName, " so you can check for the latest information about <b>Tesselo!</b>."),
                            PageKind::Server, "NewsCheck"};
    case 3:
        return OnlineAction{"Post a support message...", intro(siteName, " to Post a support message"),
                            PageKind::Server, "Support"};
    case 4: return OnlineAction{"Go to the Tesselo! website...", intro(siteName, ""), PageKind::Local, ""};
    case 5: return OnlineAction{"Go to the online FAQ database...", intro(siteName, ""), PageKind::Local, ""};
    // Number 2 ends up here as well, as do negative numbers.
    default: return std::nullopt;
    }
}

std::string ServerAddress(const std::string& host, const std::string& actionName) {
    // The action name is appended as it is, so it must already be fit for a URL path.
    return "https://" + host + "/reg/Zbportal.dll/" + actionName;
}

FormFields OnlineRequest(const PageColors& colors, const SystemFacts& facts) {
    return {{"ProductID", "2"},
            {"Background", hex(colors.fadeStart)},
            {"Foreground", hex(colors.buttonBack)},
            {"Version", facts.version},
            {"OS", facts.os},
            {"CPUspeed", facts.speed},
            {"CPUs", std::to_string(facts.processors)},
            {"Memory", facts.memory},
            {"Video", GraphicsText(facts)}};
}

PageForm ServerForm(const std::string& host, const std::string& actionName, const PageColors& colors,
                    const SystemFacts& facts) {
    // Starting from the local form puts "Connect" ahead of the request's fields, which keep their
    // order after it.
    PageForm form = LocalForm();
    form.action = ServerAddress(host, actionName);
    for (auto& field : OnlineRequest(colors, facts))
        form.fields.push_back(std::move(field));
    return form;
}

// With an empty action the browser submits to the page's own address, and the query with "Connect"
// is what tells the dialog that the user went on.
PageForm LocalForm() { return {"", {{"Connect", "True"}}}; }

std::string BuildServerPage(const std::string& intro, const std::string& actionName, const PageColors& colors,
                            const std::string& host, const SystemFacts& facts) {
    return body(intro, ServerForm(host, actionName, colors, facts), colors);
}

std::string BuildLocalPage(const std::string& intro, const PageColors& colors) {
    return body(intro, LocalForm(), colors);
}

// The body is inserted as HTML, so its texts must be escaped before they get here. The button
// colour goes into the style of class cmd, which the form's buttons carry, and the other colour
// fills the page.
std::string OnlinePage(const std::string& body, const PageColors& colors) {
    return "<html>\r"
           "<head><style type='text/css'><!-- "
           "body{font-family:tahoma,arial;font-size:10pt; text-align:justify;}"
           " td{font-family:tahoma,arial;font-size:10pt; text-align:justify;}"
           " .cmd{font-family:tahoma,arial;font-size:10pt; width:75px; background-color:" +
           hex(colors.buttonBack) +
           "}"
           " --></style></head>"
           "<body scroll='no' bgcolor='" +
           hex(colors.fadeStart) + "' style='margin:0px;'>" + body + "</body></html>";
}

std::string FormDataEncoded(const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Working on the unsigned byte keeps both digit indexes between 0 and 15. For example "a
        // b&" gives "a+b%26", and a character of two UTF-8 bytes gives two "%" groups.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '*' || c == '-' || c == '.' || c == '_') {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

std::string SubmitAddress(const PageForm& form, const std::string& button, const std::string& value) {
    std::string query;
    const auto add = [&](const std::string& name, const std::string& text) {
        // The separator goes before each pair except the first. A local form with the button
        // "Cancel", value "Cancel", gives "?Connect=True&Cancel=Cancel".
        query += (query.empty() ? "" : "&") + FormDataEncoded(name) + "=" + FormDataEncoded(text);
    };
    for (const auto& [name, text] : form.fields)
        add(name, text);
    add(button, value);
    return form.action + "?" + query;
}

Reply OnlineReply(const std::string& address, int32_t Action) {
    const auto question = address.find('?');
    if (question == std::string::npos)
        return Reply::GoAhead;
    // A second "?" ends the query: in "p?Connect=True?x=1" the marks are at 1 and 14, so 12
    // characters are taken, "Connect=True". Without one the query runs to the end.
    const auto end = address.find('?', question + 1);
    const std::string_view query = std::string_view(address).substr(
        question + 1, end == std::string::npos ? std::string::npos : end - question - 1);

    bool cancel = false, finish = false, connect = false;
    size_t at = 0;
    // The position may equal the length, so an empty query or one ending in "&" gives a last empty
    // piece, which has no "=" and is passed over. The step past the missing "&" then ends the
    // loop.
    while (at <= query.size()) {
        const auto amp = std::min(query.find('&', at), query.size());
        const std::string_view piece = query.substr(at, amp - at);
        // Pieces such as "Cancel" or "a=b=c" do not count. The value is not looked at, so
        // "cancel=" is enough to cancel.
        if (std::count(piece.begin(), piece.end(), '=') == 1) {
            const std::string name = lowered(trimmedBlanks(piece.substr(0, piece.find('='))));
            cancel |= name == "cancel";
            finish |= name == "finish";
            connect |= name == "connect";
        }
        at = amp + 1;
    }
    if (cancel)
        return Reply::Cancel;
    // On action 4 or 5 "Connect" is the whole confirmation and finishes. On action 0 the same
    // query gives GoAhead, so the request is followed, and a later address naming "Finish" closes
    // the dialog.
    if (finish || (connect && (Action == 4 || Action == 5)))
        return Reply::Finish;
    return Reply::GoAhead;
}

} // namespace online
