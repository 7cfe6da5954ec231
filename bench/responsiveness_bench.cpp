// How long the window stands still while the commands of the menus run on
// the largest documents the program takes: the longest time the event loop
// of the program's main window did not turn (a 1 ms timer's largest gap)
// while each command ran, with the image server as built.
//
// - a mosaic of 30,000 tiles: open, copy, export, and the parent commands
//   that walk every tile (show, reset, bring to front, delete children);
// - a portfolio of 2,500 items: open, merge, save, delete an item;
// - a picture of 24 MP: import.
//
// A command that runs as a job lets the loop turn throughout; one that does
// its work on the window's thread holds it for the whole of its work. Goal:
// the loop never stands still longer than 100 ms. The documents are made
// through the program's own commands (the Grid Design page's design sent to
// a page, then saved); the smoke run makes and runs the smallest.
#include "app/DocumentDialogs.h"
#include "app/ImageServerRegistration.h"
#include "app/frmWondra.h"
#include "core/ui/DocumentPage.h"
#include "bench/FigureReporter.h"
#include "bench/SmokeRun.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "platform/Registry.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double StandstillGoalMs = 100;
constexpr int SmallestMosaicTiles = 300;
constexpr int LargestMosaicTiles = 30000;
constexpr int SmallestPortfolioItems = 25;
constexpr int LargestPortfolioItems = 2500;
constexpr int SmallestPictureMegapixels = 1;
constexpr int LargestPictureMegapixels = 24;

// The folder the documents are written to, for the whole run.
const fs::path& documents() {
    static const auto* folder = new testsupport::TempDir;
    return folder->path();
}

// Answers every file dialog with the path set last.
class AnsweringFileDialog : public FileDialogSeam {
public:
    FileDialogChoice Show(const DocumentDialogRequest&, QWidget*) override { return {answer}; }
    std::string answer;
};

// The program's main window with its own pages, loaded and shown on a
// 1024 x 768 screen; its splash fades in no time and nothing ends the
// process.
struct Program {
    Program() {
        testsupport::lastingApplication<QApplication>("bench_responsiveness");
        platform::gui::setTwipsPerPixel(15);
        platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 32});
        frmWondra::Environment environment;
        // The splash's waits pass at once.
        auto clock = std::make_shared<double>(0);
        environment.timing = {[clock] { return *clock; }, [clock](int16_t ms) { *clock += ms; }};
        environment.terminate = [](int) {};
        environment.fileDialog = files;
        environment.splashFade.timeMs = 0;
        window = std::make_unique<frmWondra>(std::move(environment));
        window->Show();
        // Whatever modal window a command opens (a question, the import
        // dialog) is closed as soon as it shows.
        QObject::connect(&dismiss, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        dismiss.start(5);
    }
    ~Program() {
        window->close();
        dismiss.stop();
        QCoreApplication::sendPostedEvents();
    }

    // Chooses the menu item as a user does: the menus open first.
    void choose(const char* item, const std::string& answer = {}) {
        files->answer = answer;
        for (QMenu* menu : window->findChildren<QMenu*>())
            emit menu->aboutToShow();
        window->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    }
    void sendDesignTo(size_t target) {
        window->SelectTab(modMain::GridDesignTab);
        window->findChildren<QAction*>(QStringLiteral("mnuEditSendTo")).at(static_cast<qsizetype>(target))->trigger();
    }
    MosaicPageMembers& mosaic() { return dynamic_cast<MosaicPageMembers&>(window->Page(modMain::MosaicTab)); }
    PortfolioPageMembers& portfolio() {
        return dynamic_cast<PortfolioPageMembers&>(window->Page(modMain::PortfolioTab));
    }

    std::shared_ptr<AnsweringFileDialog> files = std::make_shared<AnsweringFileDialog>();
    std::unique_ptr<frmWondra> window;
    QTimer dismiss;
};

// The longest time, in ms, that the event loop did not turn while the work
// ran (on the window's thread, the work itself when it turns no loop).
double longestStandstillMs(const std::function<void()>& work) {
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    Clock::time_point last = Clock::now();
    double longest = 0;
    const auto turned = [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    };
    QObject::connect(&tick, &QTimer::timeout, turned);
    tick.start(1);
    work();
    turned();
    return longest;
}

// The Edit menu's Send to targets, in the menu's order.
constexpr size_t ToMosaic = 2;
constexpr size_t ToPortfolio = 3;

// A mosaic file of that many tiles of the design's parent, made once.
const std::string& mosaicFile(int tiles) {
    static std::map<int, std::string> files;
    std::string& file = files[tiles];
    if (file.empty()) {
        Program program;
        program.sendDesignTo(ToMosaic);
        const std::string id = "000000";
        for (int tile = 0; tile < tiles; ++tile)
            program.mosaic().AddTile(id);
        file = (documents() / ("tiles" + std::to_string(tiles) + ".vjMos")).string();
        program.choose("mnuFileSaveMosaic", file);
    }
    return file;
}

// A portfolio file of that many items of the design, made once.
const std::string& portfolioFile(int items) {
    static std::map<int, std::string> files;
    std::string& file = files[items];
    if (file.empty()) {
        Program program;
        for (int item = 0; item < items; ++item)
            program.sendDesignTo(ToPortfolio);
        file = (documents() / ("items" + std::to_string(items) + ".vjPort")).string();
        program.choose("mnuFileSavePortfolio", file);
    }
    return file;
}

// A PNG of a photo's shape with that many megapixels, made once.
const std::string& pictureFile(int megapixels) {
    static std::map<int, std::string> files;
    std::string& file = files[megapixels];
    if (file.empty()) {
        const int width = static_cast<int>(std::sqrt(megapixels * 1e6 * 3 / 2));
        QImage image(width, width * 2 / 3, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb(x * 255 / image.width(), y * 255 / image.height(), (x ^ y) & 0xff);
        }
        file = (documents() / ("picture" + std::to_string(megapixels) + ".png")).string();
        image.save(QString::fromStdString(file), "PNG", 90);
    }
    return file;
}

void setStandstill(benchmark::State& state, double ms) {
    state.SetIterationTime(ms / 1000);
    state.counters["standstill_ms"] = ms;
}

// ---- The mosaic: each command on the open mosaic of that many tiles.

void MosaicCommand(benchmark::State& state, const std::function<void(Program&)>& command) {
    const std::string& file = mosaicFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        program.choose("mnuFileOpenMosaic", file);
        if (const int tiles = program.mosaic().Children(); tiles != state.range(0)) {
            state.SkipWithError(("the mosaic opened holds " + std::to_string(tiles) + " tiles").c_str());
            return;
        }
        program.window->SelectTab(modMain::MosaicTab);
        setStandstill(state, longestStandstillMs([&] { command(program); }));
    }
}

void OpenMosaicCommand(benchmark::State& state) {
    const std::string& file = mosaicFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        setStandstill(state, longestStandstillMs([&] { program.choose("mnuFileOpenMosaic", file); }));
    }
}

void mosaicSizes(benchmark::internal::Benchmark* b) {
    b->Arg(SmallestMosaicTiles)->Arg(LargestMosaicTiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(OpenMosaicCommand)->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, Copy, [](Program& p) { p.choose("mnuEditCopy"); })->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, Export,
                  [](Program& p) { p.choose("mnuFileSavePicture", (documents() / "mosaic.png").string()); })
    ->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, ShowChildren, [](Program& p) { p.mosaic().ShowChildren("000000"); })
    ->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, ResetChildren, [](Program& p) { p.mosaic().ResetChildren("000000"); })
    ->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, ChildrenToFront, [](Program& p) { p.mosaic().ChildrenToFront("000000"); })
    ->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, DeleteChildren, [](Program& p) { p.mosaic().DeleteChildren("000000"); })
    ->Apply(mosaicSizes);

// ---- The portfolio: each command on the open portfolio of that many items.

void PortfolioCommand(benchmark::State& state, const std::function<void(Program&, const std::string&)>& command) {
    const std::string& file = portfolioFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        program.choose("mnuFileOpenPortfolio", file);
        const auto& document = dynamic_cast<modMain::PortfolioDocumentPage&>(program.window->Page(modMain::PortfolioTab));
        if (const int items = document.Items(); items != state.range(0)) {
            state.SkipWithError(("the portfolio opened holds " + std::to_string(items) + " items").c_str());
            return;
        }
        program.window->SelectTab(modMain::PortfolioTab);
        setStandstill(state, longestStandstillMs([&] { command(program, file); }));
    }
}

void OpenPortfolioCommand(benchmark::State& state) {
    const std::string& file = portfolioFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        setStandstill(state, longestStandstillMs([&] { program.choose("mnuFileOpenPortfolio", file); }));
    }
}

void portfolioSizes(benchmark::internal::Benchmark* b) {
    b->Arg(SmallestPortfolioItems)->Arg(LargestPortfolioItems)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(OpenPortfolioCommand)->Apply(portfolioSizes);
BENCHMARK_CAPTURE(PortfolioCommand, Merge, [](Program& p, const std::string& file) {
    p.choose("mnuPortfolioMerge", file);
})->Apply(portfolioSizes);
BENCHMARK_CAPTURE(PortfolioCommand, Save, [](Program& p, const std::string&) {
    p.choose("mnuFileSavePortfolio", (documents() / "saved.vjPort").string());
})->Apply(portfolioSizes);
BENCHMARK_CAPTURE(PortfolioCommand, DeleteItem, [](Program& p, const std::string&) {
    p.portfolio().DeleteItem(0);
})->Apply(portfolioSizes);

// ---- The picture: File > Import of a picture of that many megapixels.

void ImportCommand(benchmark::State& state) {
    const std::string& file = pictureFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        setStandstill(state, longestStandstillMs([&] { program.choose("mnuFileOpenPicture", file); }));
    }
}
BENCHMARK(ImportCommand)
    ->Arg(SmallestPictureMegapixels)
    ->Arg(LargestPictureMegapixels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    testsupport::isolateProcessEnvironment();
    platform::Registry registry;
    std::string problem;
    if (!RegisterOwnImageServer(registry, fs::read_symlink("/proc/self/exe").parent_path(), &problem)) {
        std::fprintf(stderr, "cannot register the image server: %s\n", problem.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // (A smoke run states the figures of the smallest documents it ran.)
    const bool smoke = bench::smokeRun();
    const int tiles = smoke ? SmallestMosaicTiles : LargestMosaicTiles;
    const int items = smoke ? SmallestPortfolioItems : LargestPortfolioItems;
    const int megapixels = smoke ? SmallestPictureMegapixels : LargestPictureMegapixels;
    const std::string ofTiles = ", " + std::to_string(tiles) + " tiles";
    const std::string ofItems = ", " + std::to_string(items) + " items";
    const struct {
        std::string benchmark;
        std::string what;
        int size;
    } figures[] = {
        {"OpenMosaicCommand", "Open mosaic" + ofTiles, tiles},
        {"MosaicCommand/Copy", "Copy of a mosaic" + ofTiles, tiles},
        {"MosaicCommand/Export", "Export of a mosaic" + ofTiles, tiles},
        {"MosaicCommand/ShowChildren", "Show children" + ofTiles, tiles},
        {"MosaicCommand/ResetChildren", "Reset children" + ofTiles, tiles},
        {"MosaicCommand/ChildrenToFront", "Bring children to front" + ofTiles, tiles},
        {"MosaicCommand/DeleteChildren", "Delete children" + ofTiles, tiles},
        {"OpenPortfolioCommand", "Open portfolio" + ofItems, items},
        {"PortfolioCommand/Merge", "Merge portfolios" + ofItems, items},
        {"PortfolioCommand/Save", "Save portfolio" + ofItems, items},
        {"PortfolioCommand/DeleteItem", "Delete a portfolio item" + ofItems, items},
        {"ImportCommand", "Import of a picture of " + std::to_string(megapixels) + " MP", megapixels},
    };
    for (const auto& figure : figures) {
        const std::string name = figure.benchmark + "/" + std::to_string(figure.size) + "/iterations:1/manual_time";
        reporter.atMost("Longest standstill of the window: " + figure.what, reporter.counter(name, "standstill_ms"),
                        StandstillGoalMs, " ms");
    }
    benchmark::Shutdown();
    return 0;
}
