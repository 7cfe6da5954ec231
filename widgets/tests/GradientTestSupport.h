#pragma once

#include "platform/gui/Picture.h"
#include "testsupport/RecordingImageServer.h"
#include "widgets/GradientTarget.h"

#include <QWidget>
#include <memory>

namespace gradienttest {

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
