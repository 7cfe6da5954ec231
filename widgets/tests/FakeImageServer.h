#pragma once

#include "core/services/ImageServer.h"

#include <QBuffer>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

namespace widgets::testing {

// An image server that answers every call with one text and remembers what
// it was asked: the method, the arguments, and the text of the second
// argument (the image of "imh15").
class FakeImageServer : public core::ImageServerConnection {
public:
    explicit FakeImageServer(std::string answer) : answer(std::move(answer)) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        calls.emplace_back(method);
        lastArguments.assign(arguments.begin(), arguments.end());
        if (!arguments.empty())
            if (const auto* data = std::get_if<std::string_view>(&arguments[1]))
                lastImage = *data;
        return answer;
    }

    std::string answer;
    std::vector<std::string> calls;
    std::vector<platform::AutomationValue> lastArguments; // views into the caller's texts
    std::string lastImage;
};

inline std::shared_ptr<FakeImageServer> fakeServer(std::string answer) {
    return std::make_shared<FakeImageServer>(std::move(answer));
}

inline std::string pngOf(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

inline QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace widgets::testing
