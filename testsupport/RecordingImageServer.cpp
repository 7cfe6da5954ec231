/*
 * Logs image-server calls and answers each from the first source that applies. A call enters calls
 * before its answer is worked out and the answer enters answers afterwards, so while calls return
 * normally, the same index in both belongs to the same call. described() relies on that pairing to
 * trace an image argument back to the call that produced it. It and imageOf() look up in
 * imagePlaces which arguments are images.
 */
#include "testsupport/RecordingImageServer.h"

#include "testsupport/ImageBytes.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace testsupport {

namespace {

// Where each method that takes image bytes has them and their length, in
// the server's order of arguments.
struct ImagePlace {
    size_t data;
    size_t length;
};
// Indexes count from 0: imh03 has images at arguments 0 and 2 and their lengths at 1 and 3.
// std::less<> lets find() take a string_view without building a string.
const std::map<std::string, std::vector<ImagePlace>, std::less<>> imagePlaces{
    {"imh02", {{2, 0}}}, {"imh03", {{0, 1}, {2, 3}}}, {"imh04", {{0, 4}, {1, 5}, {2, 6}, {3, 7}}},
    {"imh07", {{3, 1}}}, {"imh08", {{2, 1}}},         {"imh09", {{4, 1}}},
    {"imh10", {{1, 0}}}, {"imh13", {{0, 4}}},         {"imh15", {{1, 0}}},
    {"imh16", {{2, 1}}}, {"imh17", {{2, 0}}},         {"imh18", {{3, 1}}},
    {"imh19", {{1, 0}}},
};

const std::vector<ImagePlace>& imagePlacesOf(std::string_view method) {
    // The result is a reference, so a method without images needs a lasting empty list;
    // described() then leaves its arguments alone, and imageOf() throws from at(0).
    static const std::vector<ImagePlace> none;
    const auto found = imagePlaces.find(method);
    return found == imagePlaces.end() ? none : found->second;
}

std::string textOf(const RecordingImageServer::Argument& argument) {
    std::ostringstream text;
    // The stream's default format applies, so a double keeps at most six significant digits:
    // 0.12345678 becomes 0.123457.
    std::visit([&](const auto& value) { text << value; }, argument);
    return text.str();
}

} // namespace

std::vector<std::string> RecordingImageServer::Call::texts() const {
    std::vector<std::string> result;
    for (const Argument& argument : arguments)
        result.push_back(textOf(argument));
    return result;
}

std::string RecordingImageServer::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    // Counted before the push, so the first call is number 1 and a failingCall of 0 matches none.
    Call recorded{calls.size() + 1, std::string(method), {}};
    for (const auto& argument : arguments) {
        if (const auto* handedOver = std::get_if<platform::AutomationHandedOverText>(&argument)) {
            // Read, then let go as the server lets go of a decoded picture.
            recorded.arguments.emplace_back(std::string(handedOver->bytes));
            recorded.handedOver = true;
            handedOver->release(handedOver->keeper);
        } else if (const auto* text = std::get_if<std::string_view>(&argument))
            recorded.arguments.emplace_back(std::string(*text));
        else if (const auto* whole = std::get_if<int32_t>(&argument))
            recorded.arguments.emplace_back(*whole);
        else
            recorded.arguments.emplace_back(std::get<double>(argument));
    }
    // Recorded before answering, so a respond that throws still leaves its call in the log.
    calls.push_back(std::move(recorded));
    const Call& call = calls.back();
    std::string answer;
    if (call.number == failingCall)
        answer = core::errorResult("made to fail");
    else if (const auto scripted = script.find(call.method); scripted != script.end())
        answer = scripted->second;
    else if (respond)
        answer = respond(call);
    else
        answer = otherwise;
    answers.push_back(answer);
    return answer;
}

core::ImageBytes RecordingImageServer::callForBytes(std::string_view method,
                                                   std::span<const platform::AutomationValue> arguments) {
    std::string answer = call(method, arguments);
    // call() has just appended this call's record, so the flag lands on it.
    calls.back().takenOver = true;
    return core::ImageBytes(std::move(answer));
}

std::vector<std::string> RecordingImageServer::methods() const {
    std::vector<std::string> result;
    for (const Call& call : calls)
        result.push_back(call.method);
    return result;
}

int RecordingImageServer::callsTo(std::string_view method) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& call) { return call.method == method; }));
}

std::vector<std::string> RecordingImageServer::described() const {
    std::vector<std::string> result;
    for (const Call& call : calls) {
        std::vector<std::string> texts = call.texts();
        for (const ImagePlace& place : imagePlacesOf(call.method)) {
            // Throws when the argument is absent or is not text, so a call with the wrong shape
            // does not pass unnoticed.
            const std::string& image = call.text(place.data);
            std::string name = image.empty() ? "\"\"" : "@in";
            // answers[k] belongs to call k + 1, so the bound admits earlier calls only. The loop
            // runs on after a match to let the latest win: if calls 1 and 3 gave the same bytes,
            // call 4 shows "@3".
            for (size_t k = 0; !image.empty() && k + 1 < call.number && k < answers.size(); ++k)
                if (answers[k] == image)
                    name = "@" + std::to_string(k + 1);
            texts[place.data] = name;
            // A wrong length keeps its decimal text and so shows up in the description.
            if (call.whole(place.length) == static_cast<int32_t>(image.size()))
                texts[place.length] = "len";
        }
        std::string text = call.method + "(";
        for (size_t i = 0; i < texts.size(); ++i)
            text += (i > 0 ? ", " : "") + texts[i];
        result.push_back(text + ")");
    }
    return result;
}

const std::string& RecordingImageServer::imageOf(size_t n) const {
    // An n of 0 wraps to the largest size_t, and at() throws as it does for an n past the last
    // call.
    const Call& call = calls.at(n - 1);
    return call.text(imagePlacesOf(call.method).at(0).data);
}

void RecordingImageServer::reset() {
    // Both lists go together to keep their indexes paired, and numbering restarts at 1. The
    // script, respond, failingCall and otherwise stay as set.
    calls.clear();
    answers.clear();
}

std::string numberedPicture(const RecordingImageServer::Call& call) {
    // The call number becomes the width, so the pictures differ in their bytes, which is what
    // described() compares.
    return imageBytes("BMP", solidImage(static_cast<int>(call.number), 1, QColor(10, 20, 30)));
}

} // namespace testsupport
