#pragma once

#include "platform/gui/Picture.h"
#include "testsupport/RecordingImageServer.h"
#include "widgets/GradientGrid.h"
#include "widgets/GradientTarget.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace gradienttest {

// The gradient's two colours in the tests, as the painter takes them.
inline constexpr int32_t Start = 0xBB7777; // "#7777bb"
inline constexpr int32_t End = 0xFFDADA;   // "#dadaff"

// The grid's cells row by row, left first.
inline std::vector<int32_t> rows(const GradientGrid& grid) {
    std::vector<int32_t> cells;
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x)
            cells.push_back(grid.Color(x, y));
    return cells;
}

// A recording stand-in for the image server whose answers are numbered
// pictures, so that the painter's chain shows which answer went into which
// call (see testsupport::numberedPicture).
std::shared_ptr<testsupport::RecordingImageServer> recordingServer();

// A widget the painter can paint, with a fixed inner size.
class TestTarget : public QWidget, public GradientTarget {
public:
    explicit TestTarget(QWidget* parent = nullptr) : QWidget(parent) {}

    QSize GradientTargetSize() const override { return inner; }
    void SetGradientPicture(const platform::gui::Picture& shown) override {
        picture = shown;
        ++pictureSets;
    }

    QSize inner{300, 400};
    platform::gui::Picture picture;
    int pictureSets = 0;
};

} // namespace gradienttest
