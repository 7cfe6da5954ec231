#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"
#include "widgets/GradientTarget.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace gradienttest {

// The image file bytes of a picture (BMP).
std::string bmpFile(const QImage& image);
QImage decoded(const std::string& file);

// Stands in for the image server: records every call and answers each with
// a picture of its own (call n gives an n x 1 picture), so a chain shows
// which result went into which call. One call can be made to fail.
class RecordingServer : public core::ImageServerConnection {
public:
    using Argument = std::variant<std::string, int32_t, double>;
    struct Call {
        std::string method;
        std::vector<Argument> arguments;
    };

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;

    // The calls as text, e.g. "imh15(len, @2, flip, 0, 0)": an image argument
    // is "@n" for the answer of the latest earlier call n (from 1) that gave
    // it, or "@in" for anything else,
    // and its length argument is "len" when it matches.
    std::vector<std::string> described() const;
    // Forgets the calls so far.
    void reset() {
        calls.clear();
        answers.clear();
    }
    // The image argument of call n (from 1).
    std::string imageOf(size_t n) const;

    std::vector<Call> calls;
    std::vector<std::string> answers;
    size_t failingCall = 0; // 1-based; 0 fails none
    // Gives the answer of a call in place of the numbered picture.
    std::function<std::string(const Call&)> answer;
};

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
