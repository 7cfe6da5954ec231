#pragma once

#include "grid/model/DesignPicture.h"
#include "grid/model/GridDesignServices.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

// Stand-ins for what the drawing dialogs use of the grid page.

// A design that is only its picture: what is written to it is kept (unless
// it refuses, as a design does when the picture cannot be resampled).
class FakeDesign : public DesignPicture {
public:
    explicit FakeDesign(QImage cells) : picture(std::move(cells)) {}

    int16_t GridWidth() const override { return static_cast<int16_t>(picture.widthPixels()); }
    int16_t GridHeight() const override { return static_cast<int16_t>(picture.heightPixels()); }
    platform::gui::Picture Workpicture() const override { return picture; }
    bool SetWorkpicture(const platform::gui::Picture& written) override {
        writes.push_back(written);
        if (refuse)
            return false;
        picture = written;
        return true;
    }

    platform::gui::Picture picture;
    std::vector<platform::gui::Picture> writes;
    bool refuse = false;
};

struct RecordingMessages : GridMessages {
    void ReportError(int16_t Code) override { codes.push_back(Code); }
    std::vector<int16_t> codes;
};

// A design written as rows of letters, one cell a letter, one colour a
// letter; and back.
inline QImage letterCells(const std::vector<std::string>& rows) {
    QImage image(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int letter = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            image.setPixel(x, y, qRgb(letter, 255 - letter, letter / 2));
        }
    return image;
}

inline std::vector<std::string> letterRows(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += static_cast<char>(qRed(image.pixel(x, y)));
        rows.push_back(row);
    }
    return rows;
}
