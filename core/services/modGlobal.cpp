/*
 * Free functions that keep no state between calls: waiting and reading the clock, writing numbers
 * as letters, cutting paths and making temporary files. The path functions work on the text alone
 * and never look at the disk, so a path need not exist. NewTempFileName builds on TemporaryFolder,
 * and failures leave as a RunTimeError.
 */
#include "core/services/modGlobal.h"

#include "platform/Files.h"
#include "platform/RunTimeError.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using core::Currency;

namespace modGlobal {

namespace {

// Strips the space character only, so tabs and line breaks stay; text of nothing but spaces
// becomes empty.
std::string trimSpaces(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kEpochDifferenceSeconds = 11644473600;

} // namespace

bool IsNT() { return true; }

void Delay(int16_t milliseconds) {
    // Measured on the monotonic clock, so setting the system clock back
    // during a wait cannot stretch it.
    const auto start = std::chrono::steady_clock::now();
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() - start <= std::chrono::milliseconds(milliseconds));
}

Currency GetSystemTimeMs() {
    using Steps = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>; // 100 ns
    const auto sinceUnixEpoch = std::chrono::duration_cast<Steps>(std::chrono::system_clock::now().time_since_epoch());
    // One millisecond is 10,000 steps of 100 ns, so the step count already is the Currency's
    // tenThousandths and needs no division.
    return Currency{sinceUnixEpoch.count() + kEpochDifferenceSeconds * 10'000'000};
}

std::string NumberToLetters(int32_t number, int16_t length) {
    if (number < 0)
        throw RunTimeError(ErrorNumber::InvalidProcedureCall);
    std::string letters;
    // The body runs once even for 0, which gives "a" rather than an empty text.
    do {
        // Remainders come lowest digit first, so each goes in front: 28 gives "c", then 28 / 26 =
        // 1 puts "b" before it, "bc".
        letters.insert(letters.begin(), static_cast<char>('a' + number % 26));
        number /= 26;
    } while (number != 0);
    // With 28, length 4 gives "aabc" and length 1 gives "b", so a short length can make different
    // numbers look alike.
    if (length > 0) {
        const auto wanted = static_cast<size_t>(length);
        if (letters.size() < wanted)
            letters.insert(0, wanted - letters.size(), 'a');
        else
            letters.resize(wanted);
    }
    return letters;
}

std::string GetFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return trimSpaces(slash == std::string::npos ? path : path.substr(slash + 1));
}

// For a file directly under the root, such as "/a.txt", the result is empty.
std::string GetFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    return trimSpaces(slash == std::string::npos ? path : path.substr(0, slash));
}

std::string GetExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return trimSpaces(dot == std::string::npos ? path : path.substr(dot + 1));
}

std::string TemporaryFolder() {
    std::string folder = "/tmp";
    for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, which also keeps the folder non-empty
        // for back() below.
        if (value && *value) {
            folder = value;
            break;
        }
    }
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string NewTempFileName() {
    const std::string folder = TemporaryFolder();
    auto name = platform::createUniqueFile(folder, "Zbw", ".tmp");
    if (!name)
        throw RunTimeError(ErrorNumber::PathFileAccessError,
                           standardErrorDescription(static_cast<int>(ErrorNumber::PathFileAccessError)) + " (" +
                               folder + ")");
    return name->string();
}

} // namespace modGlobal
