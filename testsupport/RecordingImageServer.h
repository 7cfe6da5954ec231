#pragma once

#include "core/services/ImageServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testsupport {

// Stands in for the image server: records every call with copies of its
// arguments, then answers it with the first of
// - an ErrorResult, when it is call number failingCall;
// - the method's entry in script;
// - what respond gives, when set (it may also throw, as a failing automation
//   call does);
// - otherwise.
class RecordingImageServer : public core::ImageServerConnection {
public:
    using Argument = std::variant<std::string, int32_t, double>;
    struct Call {
        size_t number; // from 1, in the order of the calls
        std::string method;
        std::vector<Argument> arguments;
        bool takenOver = false; // the result asked for as ImageBytes (callForBytes)
        bool handedOver = false; // an image handed over (AutomationHandedOverText), let go once recorded

        const std::string& text(size_t index) const { return std::get<std::string>(arguments.at(index)); }
        int32_t whole(size_t index) const { return std::get<int32_t>(arguments.at(index)); }
        // Every argument as text, numbers in decimal.
        std::vector<std::string> texts() const;
    };
    using Respond = std::function<std::string(const Call&)>;

    explicit RecordingImageServer(std::string otherwise = {}) : otherwise(std::move(otherwise)) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;
    core::ImageBytes callForBytes(std::string_view method,
                                  std::span<const platform::AutomationValue> arguments) override;

    std::vector<std::string> methods() const;
    int callsTo(std::string_view method) const;
    // The calls as text, e.g. "imh15(len, @2, flip, 0, 0)": an image argument
    // is "@n" for the latest earlier call n (from 1) whose answer it is, "@in"
    // for any other image and "" for none; an image's length argument is "len"
    // when it matches.
    std::vector<std::string> described() const;
    // The (first) image argument of call n (from 1).
    const std::string& imageOf(size_t n) const;
    // Forgets the calls and answers so far.
    void reset();

    std::vector<Call> calls;
    std::vector<std::string> answers;                       // what each call answered
    size_t failingCall = 0;                                 // from 1; 0 fails none
    std::map<std::string, std::string, std::less<>> script; // method -> its answer
    Respond respond;
    std::string otherwise;
};

// A respond that answers each call with a picture of its own (call n: an
// n x 1 BMP), so that a chain of calls shows which answer went into which call.
std::string numberedPicture(const RecordingImageServer::Call& call);

} // namespace testsupport
