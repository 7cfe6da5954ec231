// Writes seed pictures for fuzz_imageserver into the folder given: a small
// picture with an alpha gradient in every format Qt writes here, each once
// as written and once with a byte more. The target picks its call by the
// input's length (odd: imh10, even: imh07), so every picture reaches both.
#include "fuzz/SeedCorpus.h"
#include "testsupport/LastingApplication.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QLinearGradient>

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
    return 0;
}
