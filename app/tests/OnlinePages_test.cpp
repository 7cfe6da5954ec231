/*
 * Checks the pages that lead the user online, from the number of an action, through the HTML built
 * for it and the address its form submits, to the reply read from an address. ActionPage supplies
 * the intro and the action name, a builder turns them into the page's body, and OnlinePage puts
 * the frame around it. The expected HTML is put together from the shared pieces below and compared
 * character by character. One set of awkward system facts serves both the pages and the submitted
 * address, so the two kinds of escaping are tested on the same values.
 */
#include "app/OnlinePages.h"
#include "core/model/clsColorLookup.h"

#include <gtest/gtest.h>

using namespace online;

namespace {

// The order counts: the first colour becomes the heading's background and the Foreground field,
// the second the page's background and the Background field.
PageColors schemeColors() {
    // Scheme 0: ButtonBackColor "#D2D2DC", FadeStartColor "#F0F0FF".
    auto& colors = modMain::SharedColorLookup();
    return {colors.HEXtoRGB("#D2D2DC"), colors.HEXtoRGB("#F0F0FF")};
}

// Values that mean something in HTML and in addresses.
SystemFacts awkwardFacts() {
    return {"1.0.0", "Debian <12> & 'bookworm' (6.1.0+x)", "2.4GHz", 4, "512MB", "", "800x600 - 24bpp"};
}

// What OnlinePage puts before the body. The carriage return after the opening tag is its only line
// break.
const std::string frameTop = "<html>\r"
                             "<head><style type='text/css'><!-- "
                             "body{font-family:tahoma,arial;font-size:10pt; text-align:justify;}"
                             " td{font-family:tahoma,arial;font-size:10pt; text-align:justify;}"
                             " .cmd{font-family:tahoma,arial;font-size:10pt; width:75px; background-color:#D2D2DC}"
                             " --></style></head>"
                             "<body scroll='no' bgcolor='#F0F0FF' style='margin:0px;'>";
const std::string frameEnd = "</body></html>";

// Inserts the intro as it stands, so the caller passes it with the site's name already escaped.
std::string bodyTop(const std::string& intro) {
    return "<table cellspacing='0' cellpadding='0' style='width:100%;height:99%'><tr><td valign='top'>"
           "<div style='padding:5px;background-color:#D2D2DC;'><b>Go to Tesselo! online...</b></div>"
           "<div>&nbsp;</div><div style='padding:5px;'>" +
           intro +
           "<p>If you need to connect to the Internet it's time to do it."
           "<div align='right'style='padding-top:150px;'>Click on the <b><i>Next</i></b> button to continue...</div>"
           "</div></td></tr>"
           "<tr><td align='right' valign='bottom'>"
           "<div align='right' valign='center' style='border-top:2px solid #D2D2DC;padding-top:4px;'>";
}

// Begins inside a form and closes it, along with the cell and table that bodyTop opened, so it has
// to follow the form's opening tag and hidden fields.
const std::string buttons = "<input type='submit' name='Cancel' value='Cancel' class='cmd'>"
                            "<span style='width:30px;'>&nbsp;</span>"
                            "<input type='submit' name='Back' value='&lt;&lt;&lt; Back' class='cmd' disabled>"
                            "<span style='width:5px;'>&nbsp;</span>"
                            "<input type='submit' name='Connect' value='Next &gt;&gt;&gt;' class='cmd'>"
                            "<span style='width:5px;'>&nbsp;</span>"
                            "</form></div></td></tr></table>";

} // namespace

TEST(OnlinePages, AServerPageCarriesTheRequestWithEveryValueEscaped) {
    const auto action = ActionPage(0, "Ze <Site> & 'Co'");
    // Asserted and not just expected, because the lines below dereference the result.
    ASSERT_TRUE(action);
    EXPECT_EQ(action->title, "Check for updates...");
    EXPECT_EQ(action->kind, PageKind::Server);
    // The site's name escaped, the intro's own markup kept.
    const std::string intro = "This will connect to the Ze &lt;Site&gt; &amp; &#39;Co&#39; website and check for "
                              "any updates for <b>Tesselo!</b>.";
    EXPECT_EQ(action->intro, intro);

    // The action's name becomes the last part of the form's address: action 0 gives VersionCheck,
    // placed after the host and the fixed path.
    const std::string page = OnlinePage(
        BuildServerPage(action->intro, action->actionName, schemeColors(), "tesselo.example", awkwardFacts()),
        schemeColors());
    // The attributes stand in single quotes, so an unescaped quote in 'bookworm' would end the OS
    // value early. It has to arrive as &#39;.
    const std::string expected =
        frameTop + bodyTop(intro) +
        "<form method='get' action='https://tesselo.example/reg/Zbportal.dll/VersionCheck' style='display:inline;'>"
        "<input type='hidden' name='Connect' value='True'>"
        "<input type='hidden' name='ProductID' value='2'>"
        "<input type='hidden' name='Background' value='#F0F0FF'>"
        "<input type='hidden' name='Foreground' value='#D2D2DC'>"
        "<input type='hidden' name='Version' value='1.0.0'>"
        "<input type='hidden' name='OS' value='Debian &lt;12&gt; &amp; &#39;bookworm&#39; (6.1.0+x)'>"
        "<input type='hidden' name='CPUspeed' value='2.4GHz'>"
        "<input type='hidden' name='CPUs' value='4'>"
        "<input type='hidden' name='Memory' value='512MB'>"
        "<input type='hidden' name='Video' value='800x600 - 24bpp'>" +
        buttons + frameEnd;
    EXPECT_EQ(page, expected);
}

TEST(OnlinePages, ALocalPageOnlyConfirms) {
    const auto action = ActionPage(5, "Tesselo");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->title, "Go to the online FAQ database...");
    EXPECT_EQ(action->kind, PageKind::Local);
    const std::string intro = "This will connect to the Tesselo website";
    EXPECT_EQ(action->intro, intro);

    // A local page's form has an empty address and the Connect field alone; neither the colours
    // nor the system facts are sent.
    EXPECT_EQ(OnlinePage(BuildLocalPage(action->intro, schemeColors()), schemeColors()),
              frameTop + bodyTop(intro) +
                  "<form method='get' action='' style='display:inline;'>"
                  "<input type='hidden' name='Connect' value='True'>" +
                  buttons + frameEnd);
}

TEST(OnlinePages, TheActionsAndTheirPages) {
    const struct {
        int32_t action;
        const char* title;
        const char* intro;
        PageKind kind;
        const char* name;
    } cases[] = {
        {1, "Check Tesselo! news...",
         "This will connect to the S website so you can check for the latest information about <b>Tesselo!</b>.",
         PageKind::Server, "NewsCheck"},
        {3, "Post a support message...", "This will connect to the S website to Post a support message",
         PageKind::Server, "Support"},
        {4, "Go to the Tesselo! website...", "This will connect to the S website", PageKind::Local, ""},
    };
    for (const auto& c : cases) {
        const auto action = ActionPage(c.action, "S");
        ASSERT_TRUE(action) << c.action;
        EXPECT_EQ(action->title, c.title);
        EXPECT_EQ(action->intro, c.intro);
        EXPECT_EQ(action->kind, c.kind);
        EXPECT_EQ(action->actionName, c.name);
    }
    // The numbers just outside the range, and 2, which is a gap within it. They give no page, so a
    // caller has to test the result before using it.
    for (const int32_t none : {-1, 2, 6})
        EXPECT_FALSE(ActionPage(none, "S")) << none;
}

TEST(OnlinePages, TheRequestSendsTheDisplayAsSystemInformationShowsIt) {
    SystemFacts withDevice = awkwardFacts();
    withDevice.display = "Example Graphics (800x600 - 24bpp)";
    // Run with the display as it is and with a device named before the mode, since both have to
    // read the same in the request and on the information page.
    for (const SystemFacts& facts : {awkwardFacts(), withDevice}) {
        const FormFields fields = OnlineRequest(schemeColors(), facts);
        // The checks below take the last field to be the display. A field added after Video stops
        // the test here instead of comparing the wrong value.
        ASSERT_EQ(fields.back().first, "Video");
        EXPECT_EQ(fields.back().second, GraphicsText(facts));
        const std::string page = SystemInfoPage(facts);
        // The field's text is searched for unescaped, which works because neither display text
        // holds a character that HTML escapes.
        EXPECT_NE(page.find("<tr><td><b>Graphics</b></td><td>" + fields.back().second + "</td></tr>"),
                  std::string::npos)
            << page;
    }
}

TEST(OnlinePages, NextSubmitsTheFieldsInOrderAsFormDataOverHttps) {
    const PageForm form = ServerForm("help.example", "Support", schemeColors(), awkwardFacts());
    // A space becomes "+", so the real plus in "6.1.0+x" has to become %2B to stay distinct. An
    // unencoded "#" in a colour would start the fragment and cut off the rest of the query. The
    // pressed button comes last under its own name, so Connect appears twice: True from the hidden
    // field, then the caption.
    EXPECT_EQ(SubmitAddress(form, "Connect", "Next >>>"),
              "https://help.example/reg/Zbportal.dll/Support?Connect=True&ProductID=2&Background=%23F0F0FF"
              "&Foreground=%23D2D2DC&Version=1.0.0&OS=Debian+%3C12%3E+%26+%27bookworm%27+%286.1.0%2Bx%29"
              "&CPUspeed=2.4GHz&CPUs=4&Memory=512MB&Video=800x600+-+24bpp&Connect=Next+%3E%3E%3E");
    // A local page goes to its own address.
    EXPECT_EQ(SubmitAddress(LocalForm(), "Cancel", "Cancel"), "?Connect=True&Cancel=Cancel");
    // Bytes beyond ASCII are encoded one by one.
    EXPECT_EQ(FormDataEncoded("a*b-c.d_e~é"), "a*b-c.d_e%7E%C3%A9");
}

TEST(OnlinePages, RepliesByTheNamesOfTheQuery) {
    // Names are matched without regard to case or surrounding spaces, and an empty value still
    // counts. Cancel wins over Finish wherever it stands. Connect finishes only for the local
    // actions 4 and 5: "?Connect=True" gives Finish on 4, while the same pair goes ahead on 0, 1
    // and 3.
    const struct {
        const char* address;
        int32_t action;
        Reply reply;
    } cases[] = {
        {"https://s.example/x?Finish=", 0, Reply::Finish},
        {"https://s.example/x?Finish", 0, Reply::GoAhead},        // no "=": not a pair
        {"https://s.example/x?a=1&Finish==2", 0, Reply::GoAhead}, // two "=": not a pair
        {"https://s.example/x?a=1& cancel =yes", 0, Reply::Cancel},
        {"https://s.example/x?CANCEL=", 3, Reply::Cancel},
        {"https://s.example/x?a=1?Finish=1", 0, Reply::GoAhead}, // only the pairs before a second "?"
        {"https://s.example/x?Finish=1?a=1", 0, Reply::Finish},
        {"https://s.example/Finish=1", 0, Reply::GoAhead}, // no query
        {"https://s.example/x?Connect=True", 0, Reply::GoAhead},
        {"https://s.example/x?Connect=True", 1, Reply::GoAhead},
        {"https://s.example/x?Connect=True", 3, Reply::GoAhead},
        {"?Connect=True", 4, Reply::Finish},
        {"?Connect=True", 5, Reply::Finish},
        {"?Finish=1&Cancel=1", 0, Reply::Cancel},
        {"?Connect=True&Cancel=Cancel", 4, Reply::Cancel},
        {"?Finish%3D=1", 0, Reply::GoAhead}, // names are not decoded
    };
    // The action is part of the message because several rows share one address and differ only in
    // that number.
    for (const auto& c : cases)
        EXPECT_EQ(OnlineReply(c.address, c.action), c.reply) << c.address << " on " << c.action;
}
