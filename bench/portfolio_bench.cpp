// Opening portfolio documents on the Portfolio page with the image server as
// built (a fresh server object for each call, as the program makes them).
//
// Each figure's two sides run in pairs close in time (bench/Paired.h), and
// the figure is the median of the pairs' ratios.
// - OpenPortfolio: a document of n items (150 x 113 thumbnails, every one
//   captioned "Rose", so each is numbered) opened on an empty page, at 1x,
//   4x and 16x the work (25, 100, 400 items) and at 1,600, in pairs with a
//   smaller one. OpenAgainstLabels: opening against the same pictures read
//   through the same server calls and shown in n plain labels, the most
//   direct way to put n pictures on a page. Both count the time the user
//   waits (wall time: the page reads its pictures on a worker while the
//   window waits), each run from the freed memory given back, as in a
//   program that has opened nothing yet (else the smaller documents reuse
//   what the one before freed and fault in almost no memory, while the
//   larger ones fault in all of theirs). Goals: the time an item stays
//   flat as documents grow (at most 1.3x at 4x and 16x, and from 100 to
//   1,600 items, where it was 8.5x), and opening costs at most 3x the
//   baseline.
// - NameItems: naming n items that share one caption as a document's items
//   are named, at 100, 400 and 1,600, against putting n names made
//   beforehand into a hash set (goal: at most 10x); and 1,600 items against
//   400 (goal: at most 5x; linear is 4x).
// - GatherAlike: gathering n items whose captions agree in their first 64
//   characters into a document (each entry's name numbered), 1,600 against
//   400. Goal: at most 5x (it was 15x).
// - Hostile documents of at most 4 MB, each opened by a child process of
//   this program on a page of its own: goal, each opens or is refused within
//   30 s and 1 GiB (wall time, and the child's own peak memory). A document
//   that outgrew 4 MB is not what these figures claim: its figures are not
//   measured. (Left out when --benchmark_filter does not name "Hostile"; a
//   smoke run opens only the first.)
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/Paired.h"
#include "bench/ProcessTime.h"
#include "bench/SmokeRun.h"
#include "core/model/clsMemMan.h"
#include "mosaic/portfolio/Portfolio.h"
#include "mosaic/portfolio/model/PortfolioNames.h"
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioOnFakeWindow.h"
#include "platform/HeapReuse.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <spawn.h>
#include <sys/wait.h>
#include <unordered_set>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Each figure's two sides run in pairs close in time (bench/Paired.h); the
// naming and gathering, of milliseconds, in turns of several runs.
constexpr int kOpeningPairs = 7;
constexpr int kShortPairs = 15;
constexpr double kShortTurnSeconds = 0.02;
constexpr char kOpenOneFlag[] = "--open-portfolio=";
// The most a hostile document's file holds.
constexpr uintmax_t kHostileBytes = 4 << 20;

QApplication& application() {
    QApplication& made = testsupport::lastingApplication<QApplication>("bench_portfolio");
    platform::gui::setTwipsPerPixel(15);
    return made;
}

core::ImageServer realServer() { return bench::programImageServer(); }

// A thumbnail as the page makes them: 150 x 113 pixels of gradient, PNG.
const std::string& thumbnailPng() {
    static const std::string bytes = [] {
        QImage made(150, 113, QImage::Format_RGB32);
        QPainter painter(&made);
        QLinearGradient across(0, 0, 150, 113);
        across.setColorAt(0, QColor(200, 40, 90));
        across.setColorAt(1, QColor(30, 160, 220));
        painter.fillRect(made.rect(), across);
        painter.end();
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        made.save(&buffer, "PNG");
        return file.toStdString();
    }();
    return bytes;
}

std::shared_ptr<clsMemMan> sameCaptionDocument(size_t items) {
    return portfoliotest::portfolioDocument(
        std::vector<portfoliotest::HostileItem>(items, {thumbnailPng(), "Rose", "design"}));
}

// The page on a window that records what it is told, with the real server.
struct Page : portfoliotest::PortfolioOnFakeWindow {
    Page() : PortfolioOnFakeWindow(realServer()) {}
};

// One opening of the document on an empty page, timed by the time the user
// waits for it, from the freed memory given back.
bench::TimedWork openingOf(clsMemMan& store) {
    return [&store] {
        platform::GiveBackFreedMemory();
        Page shown;
        const double start = bench::wallSeconds();
        shown.page->OpenPortfolio(store, false);
        const double seconds = bench::wallSeconds() - start;
        if (shown.page->Items() != store.VariableCount())
            throw std::runtime_error("not every item opened");
        return seconds;
    };
}

// The baseline: the document's pictures read through the same server calls
// into as many plain labels on a shown page.
bench::TimedWork labelsOf(clsMemMan& store) {
    return [&store] {
        platform::GiveBackFreedMemory();
        core::ImageServer server = realServer();
        QWidget page;
        page.resize(900, 700);
        page.show();
        const double start = bench::wallSeconds();
        for (int32_t position = 0; position <= store.VariableCount(); ++position) {
            std::vector<core::Variant> values(5);
            store.GetValuesByIndex(position, values);
            if (store.GetVariableByIndex(position).starts_with("$$"))
                continue;
            const std::string bitmap = bench::doneValue(server.convert(100, "BMP", values[0].toString()));
            auto* label = new QLabel(&page);
            label->setPixmap(QPixmap::fromImage(
                QImage::fromData(reinterpret_cast<const uchar*>(bitmap.data()), static_cast<int>(bitmap.size()))));
            label->setGeometry((position % 6) * 150, (position / 6) * 150, 150, 150);
            label->show();
        }
        return bench::wallSeconds() - start;
    };
}

// Opening a document of the first argument's items in pairs with opening
// one of the second's.
void OpenPortfolio(benchmark::State& state) {
    application();
    const auto store = sameCaptionDocument(static_cast<size_t>(state.range(0)));
    const auto smaller = sameCaptionDocument(static_cast<size_t>(state.range(1)));
    bench::runPaired(state, kOpeningPairs, openingOf(*store), openingOf(*smaller));
}
BENCHMARK(OpenPortfolio)
    ->ArgNames({"items", "against"})
    ->Args({100, 25})
    ->Args({400, 25})
    ->Args({1600, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Opening against reading the pictures into plain labels, in pairs.
void OpenAgainstLabels(benchmark::State& state) {
    application();
    const auto store = sameCaptionDocument(static_cast<size_t>(state.range(0)));
    bench::runPaired(state, kOpeningPairs, openingOf(*store), labelsOf(*store));
}
BENCHMARK(OpenAgainstLabels)->Arg(25)->Arg(400)->Arg(1600)->Iterations(1)->Unit(benchmark::kMillisecond);

bench::TimedWork namingOf(size_t n) {
    return bench::timedWhole([n] {
        portfolio::NamesInUse names({});
        for (size_t k = 0; k < n; ++k)
            names.add(names.unique("Rose"));
        benchmark::DoNotOptimize(names);
    });
}

// Naming the first argument's items of one caption in pairs with naming the
// second's (or, at 0, with putting as many names made beforehand into a hash
// set).
void NameItems(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<std::string> made;
    for (size_t k = 0; k < n; ++k)
        made.push_back("rose_" + std::to_string(k));
    const auto insertNames = bench::timedWhole([&made] {
        std::unordered_set<std::string> names;
        for (const std::string& name : made)
            names.insert(name);
        benchmark::DoNotOptimize(names);
    });
    bench::runPaired(state, kShortPairs, namingOf(n),
                     state.range(1) == 0 ? insertNames : namingOf(static_cast<size_t>(state.range(1))),
                     kShortTurnSeconds);
}
BENCHMARK(NameItems)
    ->ArgNames({"items", "against"})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({1600, 0})
    ->Args({1600, 400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Items whose captions agree in their first 64 characters, as a document
// from outside may bring them: each needs a numbered entry name.
std::vector<portfolio::ItemValues> captionsAlike(size_t n) {
    std::vector<portfolio::ItemValues> items;
    for (size_t k = 0; k < n; ++k)
        items.push_back({"image", "", std::string(70, 'c') + std::to_string(k), true});
    return items;
}

// Gathering the first argument's items in pairs with gathering the second's.
void GatherAlike(benchmark::State& state) {
    const auto items = captionsAlike(static_cast<size_t>(state.range(0)));
    const auto fewer = captionsAlike(static_cast<size_t>(state.range(1)));
    bench::runPaired(
        state, kShortPairs,
        bench::timedWhole([&items] { benchmark::DoNotOptimize(portfolio::GatherDocument(items, core::Date{1})); }),
        bench::timedWhole([&fewer] { benchmark::DoNotOptimize(portfolio::GatherDocument(fewer, core::Date{1})); }),
        kShortTurnSeconds);
}
BENCHMARK(GatherAlike)->ArgNames({"items", "against"})->Args({1600, 400})->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Hostile documents, each opened in a process of its own

// The most memory this process has held, in MiB.
double peakMiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = 0;
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    if (status)
        std::fclose(status);
    return static_cast<double>(kib) / 1024.0;
}

// The child: opens the file as the window's Open command does and lets the
// page paint; prints its peak memory and answers 0 when the page took the
// document, 1 when it was refused.
int openOne(const std::string& path) {
    application();
    Page shown;
    const bool opened = shown.page->OpenPortfolioFile(path, false);
    QApplication::processEvents();
    std::printf("%g\n", peakMiB());
    std::fflush(stdout);
    return opened ? 0 : 1;
}

struct ChildRun {
    double seconds = 0;
    std::optional<double> peakMiB;
    int exitCode = -1;
};

// Runs the child on the file; its answer and peak memory come back through
// a file beside it.
ChildRun runChild(const std::string& path) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string answer = path + ".peak";
    std::string flag = kOpenOneFlag + path;
    char* argv[] = {const_cast<char*>(program.c_str()), flag.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::FILE* file = std::fopen(answer.c_str(), "r")) {
        double peak = 0;
        if (std::fscanf(file, "%lf", &peak) == 1)
            run.peakMiB = peak;
        std::fclose(file);
    }
    return run;
}

void reportHostileDocuments(FigureReporter& reporter) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-portfolio-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::span<const portfoliotest::HostilePortfolio> hostiles = portfoliotest::HostilePortfolios();
    for (const auto& hostile : bench::smokeRun() ? hostiles.first(1) : hostiles) {
        const std::string path = (folder / "hostile.vjPort").string();
        if (!hostile.make()->Cache(path)) {
            reporter.atMost(std::string("hostile portfolio, ") + hostile.name + ": written", std::nullopt, 0);
            continue;
        }
        const auto bytes = std::filesystem::file_size(path);
        const ChildRun run = runChild(path);
        const bool expected =
            bytes <= kHostileBytes && run.exitCode == (hostile.outcome == portfoliotest::HostileOutcome::Opens ? 0 : 1);
        const std::string what = std::string("hostile portfolio, ") + hostile.name + " (" +
                                 std::to_string(bytes / 1024) + " KiB, " +
                                 (run.exitCode == 0   ? "opened"
                                  : run.exitCode == 1 ? "refused"
                                                      : "crashed") +
                                 ")";
        reporter.atMost(what + ": seconds", expected ? std::optional(run.seconds) : std::nullopt, 30, " s");
        reporter.atMost(what + ": peak memory", expected ? run.peakMiB : std::nullopt, 1024, " MiB");
    }
    std::filesystem::remove_all(folder);
}

// The time an item at `items` against the time an item at `base` items.
std::optional<double> perItemGrowth(const FigureReporter& reporter, int base, int items) {
    const auto ratio =
        reporter.pairedRatio("OpenPortfolio/items:" + std::to_string(items) + "/against:" + std::to_string(base));
    if (!ratio)
        return std::nullopt;
    return *ratio * base / items;
}

} // namespace

int main(int argc, char** argv) {
    // As the program does, so that its figures are the program's.
    platform::KeepLargeBuffersForReuse();
    if (argc == 2 && std::strncmp(argv[1], kOpenOneFlag, std::strlen(kOpenOneFlag)) == 0)
        return openOne(argv[1] + std::strlen(kOpenOneFlag));
    // The hostile documents take minutes: a filter that does not name them
    // leaves them out.
    bool hostile = true;
    for (int k = 1; k < argc; ++k)
        if (std::strncmp(argv[k], "--benchmark_filter=", 19) == 0)
            hostile = std::strstr(argv[k], "Hostile") != nullptr;
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.atMost("Opening a portfolio, time an item at 4x (100 items) against 1x (25 items)",
                    perItemGrowth(reporter, 25, 100), 1.3);
    reporter.atMost("Opening a portfolio, time an item at 16x (400 items) against 1x (25 items)",
                    perItemGrowth(reporter, 25, 400), 1.3);
    reporter.atMost("Opening a portfolio, time an item at 1,600 items against 100 items",
                    perItemGrowth(reporter, 100, 1600), 1.3);
    for (const int items : {25, 400, 1600})
        reporter.atMost("Opening " + std::to_string(items) +
                            " items against reading their pictures into as many plain labels",
                        reporter.pairedRatio("OpenAgainstLabels/" + std::to_string(items)), 3);
    reporter.atMost("Naming 1,600 items of one caption against 400",
                    reporter.pairedRatio("NameItems/items:1600/against:400"), 5);
    for (const int items : {100, 400, 1600})
        reporter.atMost("Naming " + std::to_string(items) +
                            " items of one caption against putting as many names into a hash set",
                        reporter.pairedRatio("NameItems/items:" + std::to_string(items) + "/against:0"), 10);
    reporter.atMost("Gathering 1,600 items of captions alike in their first 64 characters against 400",
                    reporter.pairedRatio("GatherAlike/items:1600/against:400"), 5);
    if (hostile)
        reportHostileDocuments(reporter);
    benchmark::Shutdown();
    return reporter.exitCode();
}
