// What a picture may reach: an SVG's markup is measured as the XML parser
// will read it, whatever its encoding claims; no picture given as image data
// reads another file, runs a program or deletes one, by any name or coder;
// an SVG file draws the pictures it names but through no coder that reads
// scripts, text, lists of files or MVG drawings.
#include "imageserver/tests/HostilePictures.h"
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

// A blue 20x20 drawing with `inside` over it, `declarations` in its
// document type; its root element's opening and closing apart.
std::string drawing(const std::string& inside, const std::string& declarations = "") {
    return "<?xml version=\"1.0\"?>" + (declarations.empty() ? "" : "<!DOCTYPE svg [" + declarations + "]>") +
           "<svg width=\"20\" height=\"20\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><rect width=\"20\" height=\"20\" fill=\"blue\"/>" +
           inside + "</svg>";
}

std::string picture(const std::string& name) {
    return "<image width=\"10\" height=\"10\" xlink:href=\"" + name + "\"/>";
}

// The text in UTF-7, every character but letters, digits and spaces
// written as its UTF-16 code in base64 ("<" is "+ADw-").
std::string utf7(const std::string& text) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == ' ') {
            out += static_cast<char>(c);
            continue;
        }
        out += '+';
        out += digits[(c >> 10) & 63];
        out += digits[(c >> 4) & 63];
        out += digits[(c << 2) & 63];
        out += '-';
    }
    return out;
}

std::string withDeclaration(const std::string& encoding, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + body;
}

// The text in UTF-16 or UTF-32 (ASCII text only), with or without a
// byte-order mark.
std::string wide(const std::string& text, int width, bool bigEndian, bool mark) {
    std::string out;
    const auto put = [&](unsigned code) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            out += static_cast<char>((code >> shift) & 0xFF);
        }
    };
    if (mark)
        put(0xFEFF);
    for (unsigned char c : text)
        put(c);
    return out;
}

std::string nestedGroups(size_t depth) {
    return "<svg width=\"10\" height=\"10\" xmlns=\"http://www.w3.org/2000/svg\">" + repeated("<g>", depth) +
           "<rect width=\"10\" height=\"10\" fill=\"red\"/>" + repeated("</g>", depth) + "</svg>";
}

enum class Via { Data, File };

struct Hostile {
    const char* name;
    Via via;
    std::string bytes;
    std::string extension; // of the file that holds the bytes
    // A text the refusal holds; empty where any outcome but the secret
    // drawn will do (the parser then follows nothing of it).
    std::string refusal;
};

} // namespace

TEST(LumexaCoderPolicy, HostileInputsAreRefusedThroughTheMethodThatTakesThem) {
    testsupport::TempDir dir;
    // A red picture no drawing may copy, and files no drawing may delete or run.
    const std::string secret = dir.file("secret.png");
    testsupport::writeFile(secret, png(10, 10, "red"));
    const std::string kept = dir.file("kept.png");
    testsupport::writeFile(kept, png(10, 10, "red"));
    const std::string fragment = dir.file("fragment.xml");
    testsupport::writeFile(fragment, picture(secret));
    const std::string definitions = dir.file("definitions.dtd");
    testsupport::writeFile(definitions, "<!ENTITY outside '" + picture(secret) + "'>");
    const std::string mvg = dir.file("drawing.mvg");
    testsupport::writeFile(mvg, "viewbox 0 0 20 20\nimage over 0,0 20,20 '" + secret + "'\n");
    const std::string list = dir.file("list.txt");
    testsupport::writeFile(list, secret + "\n");

    const std::string utf8Only = "UTF-8 or ASCII";
    const std::string namesNoFile = "may not name other files";
    const std::string deep = "<?xml version=\"1.0\"?>" + nestedGroups(1000);
    const Hostile cases[] = {
        // Encodings in which the markup hides from bytes read as ASCII.
        {"UTF-7, 1,000 nested groups", Via::Data, withDeclaration("UTF-7", utf7(nestedGroups(1000))), "", utf8Only},
        {"UTF-7, 100,000 nested groups in a file", Via::File, withDeclaration("UTF-7", utf7(nestedGroups(100'000))),
         ".svg", utf8Only},
        {"UTF-7, 1,000 nested groups as MSVG", Via::File, withDeclaration("utf-7", utf7(nestedGroups(1000))), ".msvg",
         utf8Only},
        {"UTF-7 picture of a local file", Via::Data,
         withDeclaration("UTF-7", utf7(drawing(picture(secret)).substr(21))), "", utf8Only},
        {"UTF-7 named in single quotes", Via::Data,
         "<?xml version='1.0' encoding = 'UTF-7' ?>" + utf7(nestedGroups(1000)), "", utf8Only},
        {"UTF-16 with its mark", Via::File, wide(deep, 2, false, true), ".svg", "UTF-16"},
        {"UTF-16 big-endian without a mark", Via::File, wide(deep, 2, true, false), ".svg", "zero bytes"},
        {"UTF-32 with its mark", Via::File, wide(deep, 4, false, true), ".svg", "UTF-16 or UTF-32"},
        {"UTF-8 mark, UTF-16 declared", Via::File, "\xEF\xBB\xBF" + withDeclaration("UTF-16", nestedGroups(1000)),
         ".svg", utf8Only},
        {"EBCDIC", Via::File, std::string("\x4C\x6F\xA7\x94\x93\x40", 6) + nestedGroups(1000), ".svg", "EBCDIC"},
        {"an encoding named without quotes", Via::Data, "<?xml version=\"1.0\" encoding=UTF-7?>" + nestedGroups(10),
         "", "name its encoding"},
        // Outside references the parser or the renderer might follow.
        {"an outside entity", Via::Data,
         drawing("&outside;", "<!ENTITY outside SYSTEM \"" + fragment + "\">"), "", ""},
        {"an outside document type", Via::Data, "<?xml version=\"1.0\"?><!DOCTYPE svg SYSTEM \"" + definitions +
                                                    "\">" + drawing("&outside;").substr(21),
         "", ""},
        {"XInclude", Via::Data,
         drawing("<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + fragment + "\"/>"), "", ""},
        {"CSS import and url()", Via::Data,
         drawing("<style>@import url(" + fragment + ");</style><rect width=\"10\" height=\"10\" style=\"fill:url(" +
                 secret + ")\"/>"),
         "", ""},
        {"the path attribute", Via::Data, drawing("<image width=\"10\" height=\"10\" path=\"" + secret + "\"/>"), "",
         namesNoFile},
        {"a name an entity spells with character references", Via::Data,
         drawing("&e;", "<!ENTITY e \"<image width='10' height='10' xlink:&#104;ref='" + secret + "'/>\">"), "",
         namesNoFile},
        {"a picture an MVG drawing inside names", Via::Data,
         drawing(picture("data:image/mvg;base64," +
                         base64("viewbox 0 0 20 20\nimage over 0,0 20,20 '" + secret + "'\n"))),
         "", ""},
        {"a picture slipped into a shape's points", Via::Data,
         drawing("<polygon points=\"0,0 1,0 1,1 image over 0,0 20,20 &apos;" + secret + "&apos;\"/>"), "", ""},
        {"text:", Via::Data, drawing(picture("text:/etc/hostname")), "", namesNoFile},
        {"msl:", Via::Data, drawing(picture("msl:" + dir.file("script.msl"))), "", namesNoFile},
        {"url:", Via::Data, drawing(picture("url:file://" + secret)), "", namesNoFile},
        {"ephemeral:", Via::Data, drawing(picture("ephemeral:" + kept)), "", namesNoFile},
        {"@ list of files", Via::Data, drawing(picture("@" + list)), "", namesNoFile},
        // An SVG file draws what it names, but through no other coder.
        {"ephemeral: in a file", Via::File, drawing(picture("ephemeral:" + kept)), ".svg", ""},
        {"msl: in a file", Via::File, drawing(picture("msl:" + dir.file("script.msl"))), ".svg", ""},
        {"text: in a file", Via::File, drawing(picture("text:" + secret)), ".svg", ""},
        {"url: in a file", Via::File, drawing(picture("url:file://" + secret)), ".svg", ""},
        {"@ list of files in a file", Via::File, drawing(picture("@" + list)), ".svg", ""},
        {"an MVG drawing named by a file", Via::File, drawing(picture("mvg:" + mvg)), ".svg", ""},
        {"an MVG drawing named plainly by a file", Via::File, drawing(picture(mvg)), ".svg", ""},
        {"an MVG drawing as image data", Via::Data, testsupport::readFile(mvg), "", ""},
        {"an MVG file", Via::File, testsupport::readFile(mvg), ".mvg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string converted;
        if (c.via == Via::Data) {
            converted = call("imh07", {100, length(c.bytes), std::string_view("PNG"), sv(c.bytes)});
            if (!c.refusal.empty()) {
                const std::string info = call("imh10", {length(c.bytes), sv(c.bytes)});
                EXPECT_TRUE(info.empty() || isErrorResult(info)) << info;
            }
        } else {
            const std::string file = dir.file(std::string("hostile") + c.extension);
            testsupport::writeFile(file, c.bytes);
            converted = call("imh01", {sv(file), std::string_view("PNG")});
            if (!c.refusal.empty()) {
                EXPECT_EQ(call("imh12", {1, sv(file)}), "");
            }
        }
        if (!c.refusal.empty()) {
            EXPECT_NE(converted.find(c.refusal), std::string::npos) << converted;
        } else {
            EXPECT_TRUE(isErrorResult(converted) || pixelAt(converted, 2, 2) != kRed) << converted;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
    // Still serving afterwards.
    const std::string image = png(3, 3);
    EXPECT_EQ(infoValue(call("imh10", {length(image), sv(image)}), "width"), "3");
}
