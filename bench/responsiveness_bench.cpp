// How long the window stands still while the commands of the menus run on
// the largest documents the program takes: the longest time the event loop
// of the program's main window did not turn (a 1 ms timer's largest gap)
// while each command ran, with the image server as built.
//
// - a mosaic of 30,000 tiles: open, copy, export, e-mail, wallpaper, and
//   the parent commands that walk every tile (show, reset, bring to front,
//   delete children; reset on the most tiles whose reset the page takes);
// - a portfolio of 2,500 items: open, save, delete an item, the merge of
//   one of 1,250 items into another, and the watermark dialog with the
//   page's items as its marks;
// - a picture of 24 MP: import.
//
// A command that runs as a job lets the loop turn throughout; one that does
// its work on the window's thread holds it for the whole of its work. Goal:
// the loop never stands still longer than 100 ms. The documents are made
// through the program's own commands (the Grid Design page's design sent to
// a page, then saved), as large as the page opens them again: a mosaic's
// tiles together within mosaic::MaxTilePixels, a portfolio's pictures within
// portfolio::ProgramPageCapacity. A command whose document did not open
// whole, or whose merge did not give the page every item, stops its
// benchmark with the count and the last message the program showed. The
// smoke run makes and runs the smallest.
#include "app/DocumentDialogs.h"
#include "app/ImageServerRegistration.h"
#include "app/frmWondra.h"
#include "core/ui/DocumentPage.h"
#include "bench/FigureReporter.h"
#include "bench/SmokeRun.h"
#include "grid/GridPageMembers.h"
#include "mosaic/Mosaic.h"
#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicNumbers.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "mosaic/tests/MosaicModelAccess.h"
#include "platform/Registry.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/GuardedApplication.h"
#include "testsupport/LastingApplication.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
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
// (Even: the merge joins two halves.)
constexpr int SmallestPortfolioItems = 20;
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

// The program's main window with its own pages, on the program's own
// application object (which sets how Qt repaints), loaded and shown on a
// 1024 x 768 screen; its splash fades in no time and nothing ends the
// process.
struct Program {
    Program() {
        testsupport::lastingApplication<platform::widgets::GuardedApplication>("bench_responsiveness");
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
        // Whatever modal window a command opens (a question, a message, the
        // import dialog) is closed as soon as it shows; what it said is kept.
        QObject::connect(&dismiss, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            lastMessage.clear();
            for (const QLabel* label : modal->findChildren<QLabel*>())
                lastMessage += (lastMessage.empty() ? "" : " ") + label->text().toStdString();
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
    GridPageMembers& grid() { return dynamic_cast<GridPageMembers&>(window->Page(modMain::GridDesignTab)); }
    Mosaic& mosaic() { return dynamic_cast<Mosaic&>(window->Page(modMain::MosaicTab)); }
    PortfolioPageMembers& portfolio() {
        return dynamic_cast<PortfolioPageMembers&>(window->Page(modMain::PortfolioTab));
    }
    int portfolioItems() {
        return dynamic_cast<modMain::PortfolioDocumentPage&>(window->Page(modMain::PortfolioTab)).Items();
    }

    std::shared_ptr<AnsweringFileDialog> files = std::make_shared<AnsweringFileDialog>();
    std::unique_ptr<frmWondra> window;
    QTimer dismiss;
    // The text of the last modal window closed, "" when none showed.
    std::string lastMessage;
};

// Whether the page holds the count asked; otherwise the benchmark stops,
// saying what it holds and what the program said last.
bool holds(benchmark::State& state, const Program& program, int held, int asked, const char* what) {
    if (held == asked)
        return true;
    std::string error = "the page holds " + std::to_string(held) + " " + what + " of " + std::to_string(asked);
    if (!program.lastMessage.empty())
        error += " (" + program.lastMessage + ")";
    state.SkipWithError(error.c_str());
    return false;
}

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
constexpr size_t ToPresentation = 4;

// The largest Size (percent), at most a new tile's 100, that so many tiles
// may have in a document the page opens: their squares together within
// mosaic::MaxTilePixels.
int largestTileSize(int tiles) {
    int size = 100;
    while (size > 10) {
        const int64_t side = mosaic::TileSide(std::to_string(size));
        if (tiles * side * side <= mosaic::MaxTilePixels)
            break;
        --size;
    }
    return size;
}

// A mosaic file of that many tiles of the design's parent, made once: each
// tile given the largest size such a document may have, as the page's size
// slider gives it (Mosaic::ApplyTileSize).
const std::string& mosaicFile(int tiles) {
    static std::map<int, std::string> files;
    std::string& file = files[tiles];
    if (file.empty()) {
        Program program;
        program.sendDesignTo(ToMosaic);
        const std::string id = "000000";
        const std::string size = std::to_string(largestTileSize(tiles));
        MosaicModel& model = MosaicModelAccess::of(program.mosaic());
        for (int tile = 0; tile < tiles; ++tile) {
            const int16_t index = model.AddTile(id);
            model.setTileValue(index, "Size", size);
            model.RenderTile(index);
        }
        file = (documents() / ("tiles" + std::to_string(tiles) + ".vjMos")).string();
        program.choose("mnuFileSaveMosaic", file);
    }
    return file;
}

// A portfolio file of that many items of a design of 3:2, made once. A
// square design's thumbnail has 150 x 150 pixels, of which the page holds
// 1,777 (portfolio::ProgramPageCapacity); this one's 150 x 100, 2,500.
// After the first, each item is added as Send to Portfolio adds it, without
// its two changes of page, which show every item again (quadratic time).
const std::string& portfolioFile(int items) {
    static std::map<int, std::string> files;
    std::string& file = files[items];
    if (file.empty()) {
        Program program;
        int16_t width = 48;
        int16_t height = 32;
        int32_t white = 0xffffff;
        program.grid().CreateNewGrid(width, height, white);
        program.sendDesignTo(ToPortfolio);
        modMain::DocumentPage& design = program.window->Page(modMain::GridDesignTab);
        const std::string pattern = dynamic_cast<modMain::DesignTextPage&>(design).Pattern();
        for (int item = 1; item < items; ++item)
            program.portfolio().AddItem(design.Workpicture(), pattern, "", false, "", false);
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

// A path of the documents' folder where no file is: a save over a file
// would ask whether to replace it, and asked again at every No.
std::string freshPath(const std::string& name) {
    const fs::path path = documents() / name;
    fs::remove(path);
    return path.string();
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
        if (!holds(state, program, program.mosaic().Children(), static_cast<int>(state.range(0)), "tiles"))
            return;
        program.window->SelectTab(modMain::MosaicTab);
        setStandstill(state, longestStandstillMs([&] { command(program); }));
        // A command the page refuses does none of its work.
        if (program.lastMessage.find("That is not a valid mosaic.") != std::string::npos) {
            state.SkipWithError(("the page refused the command: " + program.lastMessage).c_str());
            return;
        }
    }
}

void OpenMosaicCommand(benchmark::State& state) {
    const std::string& file = mosaicFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        setStandstill(state, longestStandstillMs([&] { program.choose("mnuFileOpenMosaic", file); }));
        if (!holds(state, program, program.mosaic().Children(), static_cast<int>(state.range(0)), "tiles"))
            return;
    }
}

void mosaicSizes(benchmark::internal::Benchmark* b) {
    b->Arg(SmallestMosaicTiles)->Arg(LargestMosaicTiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The most tiles of one parent that Reset children can give a new tile's
// look: their squares together within mosaic::MaxTilePixels (a reset past
// it is refused, and does nothing).
int largestResettableTiles() {
    const int64_t side = mosaic::TileSide("100");
    return static_cast<int>(mosaic::MaxTilePixels / (side * side));
}

void resettableSizes(benchmark::internal::Benchmark* b) {
    b->Arg(SmallestMosaicTiles)
        ->Arg(largestResettableTiles())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

BENCHMARK(OpenMosaicCommand)->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, Copy, [](Program& p) { p.choose("mnuEditCopy"); })->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, Export,
                  [](Program& p) { p.choose("mnuFileSavePicture", freshPath("mosaic.png")); })
    ->Apply(mosaicSizes);
// Tools > E-mail and Wallpaper: the mosaic's picture composed, then each
// dialog's preview made as it loads (then it is closed).
BENCHMARK_CAPTURE(MosaicCommand, Email, [](Program& p) { p.choose("mnuToolsEmail"); })->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, Wallpaper, [](Program& p) { p.choose("mnuToolsWallpaper"); })->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, ShowChildren, [](Program& p) { p.mosaic().ShowChildren("000000"); })
    ->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, ResetChildren, [](Program& p) { p.mosaic().ResetChildren("000000"); })
    ->Apply(resettableSizes);
BENCHMARK_CAPTURE(MosaicCommand, ChildrenToFront, [](Program& p) { p.mosaic().ChildrenToFront("000000"); })
    ->Apply(mosaicSizes);
BENCHMARK_CAPTURE(MosaicCommand, DeleteChildren, [](Program& p) { p.mosaic().DeleteChildren("000000"); })
    ->Apply(mosaicSizes);

// ---- The portfolio: each command on the open portfolio of that many items.

void PortfolioCommand(benchmark::State& state, const std::function<void(Program&)>& command) {
    const std::string& file = portfolioFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        program.choose("mnuFileOpenPortfolio", file);
        if (!holds(state, program, program.portfolioItems(), static_cast<int>(state.range(0)), "items"))
            return;
        program.window->SelectTab(modMain::PortfolioTab);
        setStandstill(state, longestStandstillMs([&] { command(program); }));
    }
}

void OpenPortfolioCommand(benchmark::State& state) {
    const std::string& file = portfolioFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Program program;
        setStandstill(state, longestStandstillMs([&] { program.choose("mnuFileOpenPortfolio", file); }));
        if (!holds(state, program, program.portfolioItems(), static_cast<int>(state.range(0)), "items"))
            return;
    }
}

void portfolioSizes(benchmark::internal::Benchmark* b) {
    b->Arg(SmallestPortfolioItems)->Arg(LargestPortfolioItems)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(OpenPortfolioCommand)->Apply(portfolioSizes);
// The page holds a portfolio of half the items and merges it again: the
// page then holds them all (a full page merges nothing).
void MergePortfolioCommand(benchmark::State& state) {
    const int half = static_cast<int>(state.range(0)) / 2;
    const std::string& file = portfolioFile(half);
    for (auto _ : state) {
        Program program;
        program.choose("mnuFileOpenPortfolio", file);
        if (!holds(state, program, program.portfolioItems(), half, "items"))
            return;
        program.window->SelectTab(modMain::PortfolioTab);
        setStandstill(state, longestStandstillMs([&] { program.choose("mnuPortfolioMerge", file); }));
        if (!holds(state, program, program.portfolioItems(), 2 * half, "items"))
            return;
    }
}
BENCHMARK(MergePortfolioCommand)->Apply(portfolioSizes);
BENCHMARK_CAPTURE(PortfolioCommand, Save, [](Program& p) {
    p.choose("mnuFileSavePortfolio", freshPath("saved.vjPort"));
})->Apply(portfolioSizes);
BENCHMARK_CAPTURE(PortfolioCommand, DeleteItem, [](Program& p) {
    p.portfolio().DeleteItem(0);
})->Apply(portfolioSizes);
// The design sent to the Presentation page (a job), then Presentation >
// Watermark, whose dialog gathers the Portfolio page's items and reads
// their marks as it loads (then it is closed).
BENCHMARK_CAPTURE(PortfolioCommand, Watermark, [](Program& p) {
    p.sendDesignTo(ToPresentation);
    p.choose("mnuPresentationWatermark");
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
    // The image server beside this program, as the program takes its own.
    platform::Registry registry;
    const ProgramImageServer imageServer(registry, fs::read_symlink("/proc/self/exe").parent_path());
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // (A smoke run states the figures of the smallest documents it ran.)
    const bool smoke = bench::smokeRun();
    const int tiles = smoke ? SmallestMosaicTiles : LargestMosaicTiles;
    const int resettable = smoke ? SmallestMosaicTiles : largestResettableTiles();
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
        {"MosaicCommand/Email", "E-mail of a mosaic" + ofTiles, tiles},
        {"MosaicCommand/Wallpaper", "Wallpaper of a mosaic" + ofTiles, tiles},
        {"MosaicCommand/ShowChildren", "Show children" + ofTiles, tiles},
        {"MosaicCommand/ResetChildren", "Reset children, " + std::to_string(resettable) + " tiles", resettable},
        {"MosaicCommand/ChildrenToFront", "Bring children to front" + ofTiles, tiles},
        {"MosaicCommand/DeleteChildren", "Delete children" + ofTiles, tiles},
        {"OpenPortfolioCommand", "Open portfolio" + ofItems, items},
        {"MergePortfolioCommand", "Merge portfolios, " + std::to_string(items / 2) + " items into as many", items},
        {"PortfolioCommand/Save", "Save portfolio" + ofItems, items},
        {"PortfolioCommand/DeleteItem", "Delete a portfolio item" + ofItems, items},
        {"PortfolioCommand/Watermark", "Watermark with the portfolio's items as marks" + ofItems, items},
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
