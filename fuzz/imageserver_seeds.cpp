// Writes seed pictures for fuzz_imageserver into the folder given: a small
// picture with an alpha gradient in every format Qt writes here, SVG
// drawings the server must refuse before ImageMagick parses them (nested
// deeper than its parser survives, entities that stand for far more text
// than they take, such a drawing inside another, markup hidden in UTF-7 or
// UTF-16), drawings that name files in ways the text hides, and drawings
// that take a few lines to write and minutes to draw, each once as written
// and once with a byte more. The target picks its call by the input's length
// (odd: imh10, even: imh07), so every picture reaches both.
#include "fuzz/SeedCorpus.h"
#include "testsupport/LastingApplication.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QLinearGradient>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string drawing(const std::string& declarations, const std::string& content) {
    return "<?xml version=\"1.0\"?>" + (declarations.empty() ? "" : "<!DOCTYPE svg [" + declarations + "]>") +
           "<svg width=\"10\" height=\"10\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">" +
           content + "</svg>";
}

std::vector<std::pair<std::string, std::string>> svgBombs() {
    const std::string nested = drawing("", repeated("<g>", 1000) + "<rect width=\"5\" height=\"5\"/>" +
                                               repeated("</g>", 1000));
    std::string laughs = "<!ENTITY e0 \"ha\">";
    for (int level = 1; level <= 9; ++level)
        laughs += "<!ENTITY e" + std::to_string(level) + " \"" +
                  repeated("&e" + std::to_string(level - 1) + ";", 10) + "\">";
    return {
        {"svg-nested", nested},
        {"svg-laughs", drawing(laughs, "<text>&e9;</text>")},
        {"svg-big-entity", drawing("<!ENTITY big \"" + std::string(50'000, 'a') + "\">",
                                   "<text>" + repeated("&big;", 100) + "</text>")},
        {"svg-nested-inside",
         drawing("", "<image width=\"5\" height=\"5\" xlink:href=\"data:image/svg+xml;base64," +
                         QByteArray::fromStdString(nested).toBase64().toStdString() + "\"/>")},
    };
}

// "<", ">", "=" and quotes in UTF-7.
std::string inUtf7(const std::string& markup) {
    std::string out;
    for (char c : markup)
        out += c == '<' ? "+ADw-" : c == '>' ? "+AD4-" : c == '=' ? "+AD0-" : c == '"' ? "+ACI-" : std::string(1, c);
    return out;
}

std::vector<std::pair<std::string, std::string>> hiddenMarkup() {
    const std::string groups = "<svg width=\"10\" height=\"10\" xmlns=\"http://www.w3.org/2000/svg\">" +
                               repeated("<g>", 1000) + repeated("</g>", 1000) + "</svg>";
    const std::string utf7 = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>";
    std::string utf16 = "\xFF\xFE";
    for (char c : "<?xml version=\"1.0\"?>" + groups)
        utf16 += std::string{c, '\0'};
    const std::string picture = "<image width=\"5\" height=\"5\" xlink:href=\"/etc/hostname\"/>";
    return {
        {"svg-utf7-nested", utf7 + inUtf7(groups)},
        {"svg-utf7-picture", utf7 + inUtf7(drawing("", picture).substr(21))},
        {"svg-utf16-nested", utf16},
        {"svg-path-attribute", drawing("", "<image width=\"5\" height=\"5\" path=\"/etc/hostname\"/>")},
        {"svg-entity-picture", drawing("<!ENTITY e \"<image width='5' height='5' xlink:&#104;ref='/etc/hostname'/>\">",
                                       "&e;")},
        {"svg-points-picture",
         drawing("", "<polygon points=\"0,0 1,0 1,1 image over 0,0 5,5 &apos;/etc/hostname&apos;\"/>")},
    };
}

std::string canvas(int width, int height, const std::string& content) {
    return "<?xml version=\"1.0\"?><svg width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">" + content + "</svg>";
}

std::vector<std::pair<std::string, std::string>> costlyDrawings() {
    std::string parts = "<defs><g id=\"p0\"><rect width=\"2000\" height=\"2000\"/></g>";
    for (int level = 1; level <= 8; ++level)
        parts += "<g id=\"p" + std::to_string(level) + "\">" +
                 repeated("<use xlink:href=\"#p" + std::to_string(level - 1) + "\"/>", 10) + "</g>";
    return {
        {"svg-costly-blur",
         canvas(8000, 4000,
                "<defs><filter id=\"b\"><feGaussianBlur stdDeviation=\"500\"/></filter></defs><g filter=\"url(#b)\">" +
                    repeated("<rect width=\"8000\" height=\"4000\" fill=\"red\"/>", 50) + "</g>")},
        {"svg-costly-rectangles", canvas(1000, 1000, repeated("<rect width=\"1000\" height=\"1000\"/>", 20'000))},
        {"svg-costly-reuse", canvas(2000, 2000, parts + "</defs><use xlink:href=\"#p8\"/>")},
    };
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);
    // Kept for good, as the fuzz targets keep theirs: Qt's teardown of its
    // font database leaves fontconfig's blocks behind for a leak checker.
    testsupport::lastingApplication<QGuiApplication>("seeds_imageserver");
    QImage picture(13, 7, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient across(0, 0, 13, 7);
    across.setColorAt(0, QColor(200, 40, 90, 255));
    across.setColorAt(1, QColor(30, 160, 220, 60));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(picture.rect(), across);
    painter.end();
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, format.constData()))
            continue;
        const std::string name = format.toLower().toStdString();
        seeds::write(folder / name, bytes.toStdString());
        seeds::write(folder / (name + "-and-a-byte"), bytes.toStdString() + '\n');
    }
    for (const auto& set : {svgBombs(), hiddenMarkup(), costlyDrawings()})
        for (const auto& [name, svg] : set) {
            seeds::write(folder / name, svg);
            seeds::write(folder / (name + "-and-a-byte"), svg + '\n');
        }
    return 0;
}
