// Cancelling long image work: how soon a call on a camera's photo returns
// once its caller sets the flag it watches, as a job's Cancel button or
// Escape sets it, part-way through the call's work. The calls are those a
// user waits for on such a photo: File > Import (reading the JPEG as BMP,
// describing it, fitting it within 800 pixels), the import dialog after a
// Paste (describing and fitting the BMP a pasted picture gives), the
// watermark on it, saving it as a JPEG file, and every effect, adjustment
// and conversion into another format the server offers. Each is timed whole first (up to
// kLongestWhole), then stopped at points spread through its work (at 10%,
// 30%, 50%, 70% and 90% of it), since a call's steps differ in how soon
// they stop; the time measured is from the stop to the call's return, and
// the figure is the longest. Pictures of 1.5, 6 and 24 megapixels (1x, 4x,
// 16x); goal at 24 megapixels: within 1 s for every call. Also a Paste's
// first step, the pasted picture encoded as the BMP the server gets,
// stopped the same way.
#include "bench/FigureReporter.h"
#include "bench/ImageServerBench.h"
#include "bench/SmokeRun.h"
#include "platform/ImageServerIdentity.h"
#include "platform/gui/Picture.h"

#include <QImage>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace imageserverbench;

namespace {

constexpr double kLongestWhole = 20;
constexpr int kScales[] = {1, 4, 16};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The photo at a scale (1: 1500x1000 pixels), as a JPEG file and as the BMP
// the program hands the server, and a mark to stamp on it.
struct Photo {
    std::string jpegPath;
    std::string bmp;
    std::string mark;
    QImage pixels;
};

const Photo& photoAt(int scale) {
    static std::map<int, Photo> made;
    Photo& photo = made[scale];
    if (photo.bmp.empty()) {
        const int side = scale == 1 ? 1 : scale == 4 ? 2 : 4;
        Magick::Image image = imageserverbench::photo(1500 * side, 1000 * side);
        photo.jpegPath = writeBenchFile("photo" + std::to_string(scale) + ".jpg", encoded(image, "JPEG", 90));
        photo.bmp = encoded(image, "BMP3");
        photo.mark = encoded(imageserverbench::photo(200, 200), "PNG");
        photo.pixels = QImage::fromData(reinterpret_cast<const uchar*>(photo.bmp.data()),
                                        static_cast<int>(photo.bmp.size()), "BMP");
    }
    return photo;
}

// A call of the server on a photo, by a server object that watches `stop`.
struct LongCall {
    std::string name;
    std::function<std::string(const platform::AutomationObjectRef& server, const Photo& photo)> call;
};

int32_t lengthOf(const std::string& bytes) { return static_cast<int32_t>(bytes.size()); }

std::string effect(const platform::AutomationObjectRef& server, const Photo& photo, const char* operation,
                   int32_t amount1, int32_t amount2 = 0) {
    return server.call("imh15", {lengthOf(photo.bmp), std::string_view(photo.bmp), std::string_view(operation),
                                 amount1, amount2});
}

// Every effect with the amounts the art work's sliders give.
struct EffectCall {
    const char* operation;
    int32_t amount1;
    int32_t amount2 = 0;
};
constexpr EffectCall kEffects[] = {
    {"oil", 3},        {"median", 4},    {"swirl", 360},  {"equalize", 0}, {"coal", 1},      {"flop", 0},
    {"flip", 0},       {"rotate", 90},   {"sun", 128},    {"shade", 30, 30}, {"emboss", 2},  {"grayscale", 0},
    {"red", 0},        {"green", 0},     {"blue", 0},     {"contrast", 1}, {"enhance", 0},   {"negate", 0},
    {"spread", 3},     {"normalize", 0}, {"blur", 2},     {"edge", 0},     {"implode", 1},
};

// Every adjustment, with the values its dialog gives.
struct AdjustmentCall {
    const char* operation;
    const char* argument;
    double value1, value2, value3;
};
constexpr AdjustmentCall kAdjustments[] = {
    {"modulate", "", 90, 80, 100}, {"Colorize", "#FF8000", 30, 20, 10}, {"colorize", "#FF8000", 30, 0, 0},
    {"crop", "1000x800+100+100", 0, 0, 0}, {"raise", "", 20, 20, 1},
};

// Every format a conversion of image bytes offers the program's formats in.
constexpr const char* kFormats[] = {"JPEG", "GIF", "PNG", "BMP", "TIFF", "PPM", "TGA", "PCX"};

std::vector<LongCall> makeLongCalls() {
    std::vector<LongCall> calls{
        {"import: reading the JPEG file as BMP",
         [](const auto& server, const Photo& photo) {
             return server.call("imh01", {std::string_view(photo.jpegPath), std::string_view("BMP")});
         }},
        {"import or paste: describing the BMP",
         [](const auto& server, const Photo& photo) {
             return server.call("imh10", {lengthOf(photo.bmp), std::string_view(photo.bmp)});
         }},
        {"import or paste: fitting the BMP",
         [](const auto& server, const Photo& photo) {
             return server.call("imh03",
                                {std::string_view(photo.bmp), lengthOf(photo.bmp), std::string_view(), 0, -1,
                                 std::string_view(), 0, std::string_view(), 0, std::string_view(), 0, 0, 800, 800});
         }},
        {"watermark",
         [](const auto& server, const Photo& photo) {
             return server.call("imh04",
                                {std::string_view(photo.bmp), std::string_view(photo.mark), std::string_view(),
                                 std::string_view(), lengthOf(photo.bmp), lengthOf(photo.mark), 0, 0, 1, 100, 100, 50});
         }},
        {"saving the BMP as a JPEG file",
         [](const auto& server, const Photo& photo) {
             const std::string path = writeBenchFile("saved.jpg", "");
             return server.call("imh02", {lengthOf(photo.bmp), std::string_view(path), std::string_view(photo.bmp), 90});
         }},
        {"resizing the BMP with every effect of the thumbnail",
         [](const auto& server, const Photo& photo) {
             return server.call("imh16", {static_cast<int32_t>(photo.pixels.height()), lengthOf(photo.bmp),
                                          std::string_view(photo.bmp), 0, static_cast<int32_t>(photo.pixels.width()),
                                          1, 360, 1, 1, 1, 20, 1});
         }},
    };
    for (const EffectCall& call : kEffects)
        calls.push_back({std::string("effect ") + call.operation, [call](const auto& server, const Photo& photo) {
                             return effect(server, photo, call.operation, call.amount1, call.amount2);
                         }});
    for (const AdjustmentCall& call : kAdjustments)
        calls.push_back({std::string("adjustment ") + call.operation, [call](const auto& server, const Photo& photo) {
                             return server.call("imh19", {lengthOf(photo.bmp), std::string_view(photo.bmp),
                                                          std::string_view(call.operation),
                                                          std::string_view(call.argument), call.value1, call.value2,
                                                          call.value3});
                         }});
    for (const char* format : kFormats)
        calls.push_back({std::string("converting the BMP to ") + format, [format](const auto& server, const Photo& photo) {
                             return server.call("imh07", {100, lengthOf(photo.bmp), std::string_view(format),
                                                          std::string_view(photo.bmp)});
                         }});
    return calls;
}

const std::vector<LongCall>& longCalls() {
    static const std::vector<LongCall> calls = makeLongCalls();
    return calls;
}

// A job's server object, made as the program's connection makes one (by
// the server's identifier, the process's own server) and watching the stop.
platform::AutomationObjectRef serverWatching(const std::atomic<bool>& stop) {
    bench::useBuiltImageServer();
    platform::AutomationObjectRef object = platform::createObject(lumexa::kProgId);
    object.watchCancelFlag(&stop);
    return object;
}

// Runs the call on a worker, as a job does; sets the flag after `stopAfter`
// seconds unless it has ended. The seconds from the stop to the end (0 when
// it ended first) and whether the call answered that it was cancelled.
std::pair<double, bool> runStopped(const LongCall& call, const Photo& photo, double stopAfter) {
    std::atomic<bool> stop = false;
    std::atomic<bool> ended = false;
    const platform::AutomationObjectRef server = serverWatching(stop);
    std::string result;
    std::thread worker([&] {
        result = call.call(server, photo);
        ended = true;
    });
    const Clock::time_point start = Clock::now();
    while (!ended && secondsSince(start) < stopAfter)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Clock::time_point stopped = Clock::now();
    const bool stoppedFirst = !ended;
    stop = true;
    worker.join();
    return {stoppedFirst ? secondsSince(stopped) : 0.0, result == "|_error_|cancelled"};
}

// The point of the work at which the iteration of a benchmark stops it:
// the middles of equal parts, one part an iteration (half-way for one).
double stopPoint(const benchmark::State& state, int iteration) {
    return (iteration + 0.5) / static_cast<double>(state.max_iterations);
}

void Cancel(benchmark::State& state, const LongCall& call, int scale) {
    const Photo& photo = photoAt(scale);
    const Clock::time_point start = Clock::now();
    const bool cappedWhole = runStopped(call, photo, kLongestWhole).second;
    const double whole = cappedWhole ? kLongestWhole : secondsSince(start);
    int cancelledRuns = 0;
    int iteration = 0;
    double longest = 0;
    for (auto _ : state) {
        const auto [afterStop, cancelled] = runStopped(call, photo, whole * stopPoint(state, iteration++));
        // (A call whose work was done, handing its result back, ends as done.)
        cancelledRuns += cancelled ? 1 : 0;
        longest = std::max(longest, afterStop);
        state.SetIterationTime(afterStop);
    }
    state.counters["whole_s"] = whole;
    state.counters["cancelled"] = cancelledRuns;
    state.counters["longest_s"] = longest;
}

// A Paste's first step: the pasted picture encoded as the BMP the server
// gets, on a worker, stopped as the calls are.
void PastedPictureEncoding(benchmark::State& state, int scale) {
    const platform::gui::Picture pasted(photoAt(scale).pixels.convertToFormat(QImage::Format_ARGB32));
    std::atomic<bool> stop = false;
    const auto encode = [&] { return pasted.fileBytes([&] { return stop.load(); }).has_value(); };
    const Clock::time_point start = Clock::now();
    encode();
    const double whole = secondsSince(start);
    int iteration = 0;
    double longest = 0;
    for (auto _ : state) {
        stop = false;
        bool ended = false;
        std::thread worker([&] { ended = encode(); });
        std::this_thread::sleep_for(std::chrono::duration<double>(whole * stopPoint(state, iteration++)));
        const Clock::time_point stopped = Clock::now();
        stop = true;
        worker.join();
        longest = std::max(longest, secondsSince(stopped));
        state.SetIterationTime(secondsSince(stopped));
        benchmark::DoNotOptimize(ended);
    }
    state.counters["whole_s"] = whole;
    state.counters["longest_s"] = longest;
}

std::string nameAt(const std::string& what, int scale) { return what + "/" + std::to_string(scale); }

[[maybe_unused]] const bool registered = [] {
    // Five stops through the work; one, half-way, in the tests' smoke run.
    const int stops = bench::smokeRun() ? 1 : 5;
    for (const int scale : kScales) {
        for (const LongCall& call : longCalls())
            benchmark::RegisterBenchmark(nameAt(call.name, scale).c_str(), Cancel, call, scale)
                ->Unit(benchmark::kSecond)
                ->UseManualTime()
                ->Iterations(stops);
        benchmark::RegisterBenchmark(nameAt("paste: encoding the picture", scale).c_str(), PastedPictureEncoding, scale)
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(stops);
    }
    return true;
}();

// The longest stop of a benchmark registered under `name` (its full name
// goes on with its settings).
std::optional<double> longestStopOf(const FigureReporter& reporter, const std::string& name) {
    const auto found = reporter.seconds.lower_bound(name + "/");
    if (found == reporter.seconds.end() || !found->first.starts_with(name + "/"))
        return std::nullopt;
    return reporter.counter(found->first, "longest_s");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const LongCall& call : longCalls())
        reporter.atMost(std::string("Stopping ") + call.name +
                            " of a 24-megapixel photo, from the stop to its end, the longest",
                        longestStopOf(reporter, nameAt(call.name, 16)), 1, " s");
    reporter.atMost("Stopping paste: encoding the picture of a 24-megapixel photo, from the stop to its end, the longest",
                    longestStopOf(reporter, nameAt("paste: encoding the picture", 16)), 1, " s");
    benchmark::Shutdown();
    return reporter.exitCode();
}
