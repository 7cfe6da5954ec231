#include "widgets/tests/GradientTestSupport.h"

#include <QBuffer>
#include <map>
#include <sstream>

namespace gradienttest {

namespace {

// Where each method the painter calls takes its image and that image's length.
struct ImagePlace {
    size_t length;
    size_t data;
};
const std::map<std::string, ImagePlace, std::less<>> imagePlaces{
    {"imh07", {1, 3}}, {"imh08", {1, 2}}, {"imh15", {0, 1}}, {"imh16", {1, 2}}, {"imh19", {0, 1}}};

} // namespace

std::string bmpFile(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

QImage decoded(const std::string& file) {
    return QImage::fromData(QByteArray(file.data(), static_cast<qsizetype>(file.size())));
}

std::string RecordingServer::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    Call recorded{std::string(method), {}};
    for (const auto& argument : arguments) {
        if (auto text = std::get_if<std::string_view>(&argument))
            recorded.arguments.emplace_back(std::string(*text));
        else if (auto whole = std::get_if<int32_t>(&argument))
            recorded.arguments.emplace_back(*whole);
        else
            recorded.arguments.emplace_back(std::get<double>(argument));
    }
    calls.push_back(recorded);
    std::string result;
    if (calls.size() == failingCall) {
        result = core::errorResult("made to fail");
    } else if (answer) {
        result = answer(recorded);
    } else {
        QImage image(static_cast<int>(calls.size()), 1, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        result = bmpFile(image);
    }
    answers.push_back(result);
    return result;
}

std::string RecordingServer::imageOf(size_t n) const {
    const Call& call = calls.at(n - 1);
    return std::get<std::string>(call.arguments.at(imagePlaces.find(call.method)->second.data));
}

std::vector<std::string> RecordingServer::described() const {
    std::vector<std::string> result;
    for (size_t index = 0; index < calls.size(); ++index) {
        const Call& call = calls[index];
        const auto place = imagePlaces.find(call.method);
        std::ostringstream text;
        text << call.method << "(";
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            if (i > 0)
                text << ", ";
            const Argument& argument = call.arguments[i];
            if (place != imagePlaces.end() && i == place->second.data) {
                const std::string& image = std::get<std::string>(argument);
                std::string name = "@in";
                for (size_t k = 0; k < index && k < answers.size(); ++k)
                    if (answers[k] == image)
                        name = "@" + std::to_string(k + 1);
                text << name;
            } else if (place != imagePlaces.end() && i == place->second.length &&
                       std::get<int32_t>(argument) ==
                           static_cast<int32_t>(std::get<std::string>(call.arguments[place->second.data]).size())) {
                text << "len";
            } else {
                std::visit([&](const auto& value) { text << value; }, argument);
            }
        }
        text << ")";
        result.push_back(text.str());
    }
    return result;
}

} // namespace gradienttest
