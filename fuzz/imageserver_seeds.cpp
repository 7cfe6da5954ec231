// Writes seed pictures for fuzz_imageserver into the folder given: a small
// picture with an alpha gradient in every format Qt writes here, and SVG
// drawings the server must refuse before ImageMagick parses them (nested
// deeper than its parser survives, entities that stand for far more text
// than they take, such a drawing inside another), each once as written and
// once with a byte more. The target picks its call by the input's length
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
    for (const auto& [name, svg] : svgBombs()) {
        seeds::write(folder / name, svg);
        seeds::write(folder / (name + "-and-a-byte"), svg + '\n');
    }
    return 0;
}
