// The mosaic page's costs as its work grows, each printed against its goal
// through the one reporter; the image server is the one the build made,
// loaded in process, a new object for each call as the program does. Every
// figure that sets two measurements against each other takes them in pairs
// close in time (bench/Paired.h):
// - composing 100 x 100 tiles of 16 px (Workpicture) against one fill and one
//   draw of the 1600 x 1600 canvas (goal: at most 10x);
// - opening a mosaic of 400 tiles of one 1024-px parent against the same with
//   a 64-px parent, each the first opening of a fresh process (this program
//   started again) whose image server is up, as after the program's start
//   (goal: at most 3x);
// - the 40th and the 160th parent added against the 10th, and the 16th
//   large parent (half a 2-megapixel photo's sides, the largest sixteen of
//   which the page takes) against the 4th (goal: at most 1.5x);
// - adding and opening 1,600, 6,400 and 25,600 tiles of 32 px on the page's
//   view, each opening until the page is painted: the last 1,000 tiles
//   against the first 1,000 (goal: at most 1.3x), an opening's tiles timed
//   inside its job, in the processor time of the thread that reads them;
// - the Mosaic page as the program makes it with 1,875, 7,500 and 30,000
//   tiles of 32 px (1x, 4x, 16x), and with the heaviest document it takes
//   (27,935 tiles, a 2800 x 2800 parent, 31 large tiles): opening, until the
//   page is shown and painted, against the model's own opening of the same
//   file (goal: at most 2x); opening over the same mosaic open against over
//   an empty page (at most 1 s more); the opening's cost per tile at 16x
//   against 1x (at most 1.3x);
//   the first click on a tile, a drag step and what a menu's opening
//   asks of the page (each under 50 ms); File > New until the window is
//   back (under 1 s), the processor it uses in the second after (under
//   50 ms) and the memory kept then against before the opening, in a fresh
//   process that has done nothing else (at most 25 MiB more);
// - deleting the tiles of a parent and bringing them to the front, on the
//   page as the program makes it, for a parent of 10,000 tiles among 1,000
//   of another: each until shown (goal: under 100 ms), and per tile against
//   a parent of 1,000 (goal: at most 1.3x);
// - every command of the page's menus and tool bars on its 30,000 tiles of
//   32 px, each until shown (goal: under 100 ms), resetting the children of
//   a parent of 2,000 of them (a reset of more would pass the tiles' pixels
//   the page takes, and be refused);
// - the memory a 32-px tile of a look of its own takes in the model against
//   its pixels (goal: at most 2x);
// - crafted mosaic files of at most 4 MB, each opened or refused on a page
//   of its own: the longest time (goal: at most 30 s) and the highest peak
//   of the process's memory (goal: at most 1 GiB).
#include "bench/FigureReporter.h"
#include "bench/FreshServerObject.h"
#include "bench/Paired.h"
#include "bench/ProcessTime.h"
#include "bench/SmokeRun.h"
#include "core/model/clsMemMan.h"
#include "core/ui/JobRunner.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/Mosaic.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/MosaicView.h"
#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicModel.h"
#include "mosaic/model/MosaicNumbers.h"
#include "mosaic/tests/MosaicModelAccess.h"
#include "platform/BackgroundRelease.h"
#include "platform/HeapReuse.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <numeric>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using core::Variant;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Figures that set two measurements against each other take them in pairs
// close in time (bench/Paired.h): short work in many pairs, each turn of a
// side at least ShortTurnSeconds; additions of parents and openings of
// pages in fewer.
constexpr int ShortPairs = 15;
constexpr double ShortTurnSeconds = 0.05;
constexpr int ParentPairs = 9;
constexpr int OpeningPairs = 5;
// The tiles of the parent whose children the parent's commands act on, and
// ten times as many (a smoke run's are fewer, bench/SmokeRun.h).
const int ChildrenCounts[] = {bench::smokeRun() ? 100 : 1000, bench::smokeRun() ? 1000 : 10000};

// Seconds of processor time the calling thread has had.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_mosaic";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: at exit, the pages' statics are gone before a static
    // application would tear down its input devices, which then crashes.
    static QApplication* app = new QApplication(argc, argv);
    platform::gui::setTwipsPerPixel(15);
    return *app;
}

// A main window that is never busy, whose status line shows nothing.
class BenchWindow : public modMain::MainWindowBusy, public modMain::MainWindowStatus {
public:
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    int16_t MousePointer() const override { return 0; }
    void SetMousePointer(int16_t) override {}
    std::string StatusText() const override { return {}; }
    void SetStatusText(const std::string&) override {}
};

BenchWindow& window() {
    static BenchWindow one;
    return one;
}

int reported = 0;

MosaicServices builtServices() {
    return {.busy = window(),
            .status = window(),
            .reportError = [](int16_t, const std::vector<Variant>&) { ++reported; },
            // The server the build made, through the program's own
            // connections: a new object for each call, one kept for a reading.
            .imageServer = bench::programImageServer(),
            .readingServer = modMain::KeptImageServer,
            .writeStore = MosaicServices::CacheStore,
            // Documents open as the page opens them: a job on a worker.
            .runJob = modMain::WindowJobRun(&window(), &window())};
}

// A mosaic model shown by the page's view, as the Mosaic page shows it.
struct Page {
    explicit Page(MosaicServices services = builtServices()) : model(std::move(services)) {
        widget.resize(1200, 800);
        view = std::make_unique<MosaicView>(widget, model, bench::programImageServer());
        // The canvas's panel over the whole page, reached by its name.
        widget.findChild<ZbscrollPanel*>("ZbscrollPanel1")->setGeometry(0, 0, 1200, 800);
        widget.show(); // its paints cost as on the screen
    }
    // The events the widgets posted go first, as the program's event loop
    // delivers them: each widget that goes looks through those left.
    ~Page() { QCoreApplication::sendPostedEvents(); }
    QWidget widget;
    MosaicModel model;
    std::unique_ptr<MosaicView> view;
};

std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A picture with something in it to resize: a colour wash with a pattern of
// its own for each seed.
QImage parentImage(int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, qRgb((x * 255 / width + seed * 37) % 256, (y * 255 / height) % 256, ((x ^ y) + seed * 11) % 256));
    return image;
}

// Mosaic documents written straight into a keyed store, as the page writes
// them: parents by ID, tiles by stacking number from back to front.
class Document {
public:
    Document() { store_.Columns(6); }

    std::string addParent(const std::string& image, bool artWork = false) {
        const std::string id = mosaic::SixDigits(parents_++);
        store_.SetVariable(id, {Variant(int16_t(0)), Variant(image),
                                Variant(std::string("AsArtWork=") + (artWork ? "True" : "False") + ";ID=" + id),
                                Variant(artWork ? "True" : "False"), Variant(int16_t(0)), Variant(int16_t(0))});
        return id;
    }

    // A tile of the parent with its values ("Size=25;Rotate=90"), at its
    // place in pixels.
    void addTile(const std::string& id, const std::string& look, QPoint place = {}) {
        const std::string order = mosaic::EightDigits(MosaicModel::StackingBase + ++tiles_);
        MosaicValues values;
        values.setAllValues("Flip=False;Flop=False;Rotate=0;Size=100;UID=000001");
        values.setAllValues(values.AllValues() + ";" + look);
        values.setValues("ID", id);
        values.setValues("Order", order);
        values.setValues("Left", std::to_string(platform::gui::pixelsToTwipsX(place.x())));
        values.setValues("Top", std::to_string(platform::gui::pixelsToTwipsY(place.y())));
        store_.SetVariable("c" + order, {Variant(int16_t(1)), Variant(values.AllValues()), Variant(id),
                                         Variant("000001"), Variant(int16_t(0)), Variant(int16_t(0))});
    }

    // Writes the document with a canvas of that many pixels; its path.
    std::string save(const std::string& name, QSize canvas = {1600, 1600}) {
        store_.SetVariable("$$Header$$", {Variant("Mosaic"), Variant("1.0"), Variant(0.0),
                                          Variant(float(platform::gui::pixelsToTwipsX(canvas.width()))),
                                          Variant(float(platform::gui::pixelsToTwipsY(canvas.height()))),
                                          Variant(int32_t(MosaicModel::StackingBase + tiles_))});
        const std::filesystem::path path = std::filesystem::temp_directory_path() / ("bench_mosaic_" + name + ".vjMos");
        if (!store_.Cache(path.string()))
            std::fprintf(stderr, "%s: %s\n", name.c_str(), store_.ErrorText().c_str());
        return path.string();
    }

private:
    clsMemMan store_;
    int parents_ = 0;
    int tiles_ = 0;
};

// A tile's place in a grid of tiles of that side, row by row.
QPoint gridPlace(int tile, int side) { return {(tile % 100) * side, (tile / 100 % 100) * side}; }

// ---- Composing

constexpr int ComposedTilesPerSide = 100;
constexpr int ComposedTilePixels = 16;
constexpr int ComposedCanvasPixels = ComposedTilesPerSide * ComposedTilePixels;

// The mosaic, read once: a tile per grid cell, stacked in shuffled order.
MosaicModel& composedMosaic() {
    static MosaicModel model(builtServices());
    if (model.Children() > 0)
        return model;
    Document document;
    const std::string id = document.addParent(encoded(parentImage(64, 64), "BMP"));
    std::vector<int> cells(ComposedTilesPerSide * ComposedTilesPerSide);
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), std::mt19937(7));
    for (const int cell : cells)
        document.addTile(id, "Size=12.5", gridPlace(cell, ComposedTilePixels));
    model.OpenMosaic(document.save("composed", {ComposedCanvasPixels, ComposedCanvasPixels}));
    return model;
}

// Composing the mosaic's picture in pairs with the least any composition of
// that canvas costs: one fill and one draw of it.
void ComposeAgainstCanvas(benchmark::State& state) {
    application();
    MosaicModel& model = composedMosaic();
    if (model.Children() != ComposedTilesPerSide * ComposedTilesPerSide) {
        state.SkipWithError("the mosaic was not read");
        return;
    }
    QImage canvas(ComposedCanvasPixels, ComposedCanvasPixels, QImage::Format_RGB32);
    canvas.fill(Qt::darkCyan);
    bench::runPaired(state, ShortPairs, bench::timedWhole([&] {
                         const platform::gui::Picture picture = model.Workpicture();
                         benchmark::DoNotOptimize(picture.image().constBits());
                     }),
                     bench::timedWhole([&] {
                         QImage drawing(ComposedCanvasPixels, ComposedCanvasPixels, QImage::Format_RGB32);
                         drawing.fill(platform::gui::toQColor(platform::gui::SystemColorWindow));
                         QPainter painter(&drawing);
                         painter.setCompositionMode(QPainter::CompositionMode_Source);
                         painter.drawImage(0, 0, canvas);
                         painter.end();
                         benchmark::DoNotOptimize(drawing.constBits());
                     }),
                     ShortTurnSeconds);
}
BENCHMARK(ComposeAgainstCanvas)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Opening a mosaic of one parent

// A saved mosaic of 400 tiles cut from one parent of side x side pixels,
// kept in the BMP the program saves a parent in (the image server's).
std::string mosaicOfOneParent(int side) {
    Document document;
    const std::string saved =
        bench::doneValue(builtServices().imageServer.convert(75, "BMP", encoded(parentImage(side, side), "BMP")));
    const std::string id = document.addParent(saved);
    for (int tile = 0; tile < 400; ++tile)
        document.addTile(id, "Size=100", gridPlace(tile, 128) / 4);
    return document.save("parent" + std::to_string(side));
}

// This program started again with the arguments, for work measured in a
// process of its own: the number it prints.
double childFigure(const std::vector<std::string>& arguments) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string answer =
        std::filesystem::temp_directory_path() / ("bench_mosaic_answer_" + std::to_string(getpid()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int status = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child " + arguments.front() + " failed");
    double figure = 0;
    std::ifstream(answer) >> figure;
    std::filesystem::remove(answer);
    return figure;
}

// Prints the seconds the model takes to open the file in the process.
constexpr const char* FirstOpeningFlag = "--first-opening";

// The first opening of the file in a fresh process, as after the
// program's start.
bench::TimedWork firstOpeningOf(const std::string& file) {
    return [file] { return childFigure({FirstOpeningFlag, file}); };
}

// The mosaic of the first argument's parent in pairs with the second's
// (bench/Paired.h).
void OpenMosaicOfOneParent(benchmark::State& state) {
    application();
    bench::runPaired(state, 9, firstOpeningOf(mosaicOfOneParent(static_cast<int>(state.range(0)))),
                     firstOpeningOf(mosaicOfOneParent(static_cast<int>(state.range(1)))));
}
BENCHMARK(OpenMosaicOfOneParent)
    ->ArgNames({"side", "against"})
    ->Args({1024, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- Adding parents

// Adding the nth parent of that size (a photo's when large), the ones
// before it added outside the time, to a model of its own.
bench::TimedWork addingParent(int nth, QSize size, bool large) {
    return [=] {
        MosaicModel model(builtServices());
        for (int parent = 1; parent < nth; ++parent)
            model.AddItem(platform::gui::Picture(parentImage(size.width(), size.height(), parent)), large);
        const platform::gui::Picture last(parentImage(size.width(), size.height(), nth));
        const auto start = Clock::now();
        model.AddItem(last, large);
        const double seconds = secondsSince(start);
        if (model.Parents() != nth - 1)
            throw std::runtime_error("a parent was not added");
        return seconds;
    };
}

// The argument's parent in pairs with the 10th.
void AddParent(benchmark::State& state) {
    application();
    bench::runPaired(state, ParentPairs, addingParent(static_cast<int>(state.range(0)), {48, 48}, false),
                     addingParent(10, {48, 48}, false));
}
BENCHMARK(AddParent)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with large parents: the duplicate test encodes each picture
// once, however many parents there are. Half a 2-megapixel photo's sides,
// so that sixteen stay within the parents' pixels the page takes.
constexpr QSize PhotoParent(816, 612);
static_assert(16 * 816 * 612 <= mosaic::MaxParentPixels);

// The argument's large parent in pairs with the 4th (one addition takes
// some 40 ms, which load on a shared machine varies by half).
void AddPhotoParent(benchmark::State& state) {
    application();
    bench::runPaired(state, ParentPairs, addingParent(static_cast<int>(state.range(0)), PhotoParent, true),
                     addingParent(4, PhotoParent, true));
}
BENCHMARK(AddPhotoParent)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Adding and opening many tiles on the page

constexpr int CountedTiles = 1000;

// The time the first 1,000 and the last 1,000 steps took, of the times that
// bound the steps one after the other. Times that run backwards, or too few
// of them, mean steps went untimed: an error, so that the figure is not
// made of them.
void setFirstAndLast(benchmark::State& state, const std::vector<double>& times) {
    if (times.size() <= CountedTiles || !std::is_sorted(times.begin(), times.end())) {
        state.SkipWithError("steps went untimed");
        return;
    }
    state.counters["first1000_s"] = times[CountedTiles] - times[0];
    state.counters["last1000_s"] = times.back() - times[times.size() - 1 - CountedTiles];
}

// A new tile made as small as the tiles laid 16 pixels apart, as a user
// makes it, so that the page has room for all of them (mosaic::MaxTilePixels).
// Whether it was made and rendered.
bool shrink(MosaicModel& model, int16_t tile) {
    if (tile == -1)
        return false;
    model.setTileValue(tile, "Size", "12.5");
    return model.RenderTile(tile);
}

void AddTiles(benchmark::State& state) {
    application();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Page page;
        page.model.MosaicSize(24000, 24000);
        page.model.AddItem(platform::gui::Picture(parentImage(64, 64)), false);
        std::vector<double> times;
        const auto start = Clock::now();
        times.push_back(0);
        for (int tile = 0; tile < count; ++tile) {
            const int16_t index = page.model.AddTile("000000");
            if (!shrink(page.model, index)) {
                state.SkipWithError("a tile was not added");
                return;
            }
            page.model.setTilePlace(index, gridPlace(tile, 16));
            times.push_back(secondsSince(start));
        }
        state.SetIterationTime(times.back());
        setFirstAndLast(state, times);
    }
}
void AddTilesModel(benchmark::State& state) {
    application();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MosaicModel model(builtServices());
        model.MosaicSize(24000, 24000);
        model.AddItem(platform::gui::Picture(parentImage(64, 64)), false);
        std::vector<double> times;
        const auto start = Clock::now();
        times.push_back(0);
        for (int tile = 0; tile < count; ++tile) {
            const int16_t index = model.AddTile("000000");
            if (!shrink(model, index)) {
                state.SkipWithError("a tile was not added");
                return;
            }
            model.setTilePlace(index, gridPlace(tile, 16));
            times.push_back(secondsSince(start));
        }
        state.SetIterationTime(times.back());
        setFirstAndLast(state, times);
    }
}
// The growing tile counts the mosaic is timed at, once each.
void tileCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1600)->Arg(6400)->Arg(25600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(AddTilesModel)->Apply(tileCounts);
BENCHMARK(AddTiles)->Apply(tileCounts)->Repetitions(3);

const std::string& tilesDocument(int count) {
    static std::map<int, std::string> files;
    std::string& file = files[count];
    if (file.empty()) {
        Document document;
        const std::string id = document.addParent(encoded(parentImage(64, 64), "BMP"));
        for (int tile = 0; tile < count; ++tile)
            document.addTile(id, "Size=25", gridPlace(tile, 16));
        file = document.save("tiles" + std::to_string(count));
    }
    return file;
}

void OpenTiles(benchmark::State& state) {
    application();
    const int count = static_cast<int>(state.range(0));
    const std::string& file = tilesDocument(count);
    for (auto _ : state) {
        // The reading's processor time as each of its entries begins, heard
        // inside its job: entry 1 is the parent, entry k + 1 the kth tile.
        // (Its own thread's time, which other work on a shared machine does
        // not add to.)
        std::vector<double> begun(static_cast<size_t>(count) + 2);
        int heard = 0;
        MosaicServices services = builtServices();
        services.entryBegun = [&](int32_t entry) {
            if (entry >= 0 && static_cast<size_t>(entry) < begun.size()) {
                begun[static_cast<size_t>(entry)] = threadSeconds();
                ++heard;
            }
        };
        Page page(std::move(services));
        const auto start = Clock::now();
        if (!page.model.OpenMosaic(file) || page.model.Children() != count) {
            state.SkipWithError("not read");
            break;
        }
        // Until the page shows it, painted.
        page.widget.repaint();
        state.SetIterationTime(secondsSince(start));
        // Every entry timed, each once: the parent and every tile.
        if (heard != count + 1) {
            state.SkipWithError("entries of the reading went untimed");
            break;
        }
        // From the second tile on: the first makes the look all the tiles
        // share, once.
        setFirstAndLast(state, std::vector<double>(begun.begin() + 3, begun.end()));
    }
}
BENCHMARK(OpenTiles)->Apply(tileCounts)->Repetitions(3);

// ---- The Mosaic page of the program with thousands of tiles

// 1x, 4x and 16x the tiles; the last is the 30,000 tiles of 32 px the goals
// name, in rows of 200 on a canvas of 6400 x 4800 pixels.
constexpr int ProgramTiles[] = {1875, 7500, 30000};
constexpr int TilesPerRow = 200;
constexpr int ProgramTilePixels = 32;

// The parent whose tiles ResetChildren resets (resetDocument): one tile in
// fifteen (2,000 of 30,000), so that all of them reset to Size 100 (128 px)
// stay within the tiles' pixels the page takes, with the rest of 32 px.
constexpr char ResetParent[] = "000001";
constexpr int ResetEvery = 15;
constexpr int64_t ResetTilePixels = 128 * 128;
static_assert((ProgramTiles[2] - ProgramTiles[2] / ResetEvery) * ProgramTilePixels * ProgramTilePixels +
                  ProgramTiles[2] / ResetEvery * ResetTilePixels <=
              mosaic::MaxTilePixels);

// That many tiles of 32 px in rows of TilesPerRow, of the parent "000000",
// or with every resetEvery-th of ResetParent; the file's path.
std::string programLayout(const std::string& name, int count, int resetEvery = 0) {
    Document document;
    const std::string id = document.addParent(encoded(parentImage(64, 64), "BMP"));
    const std::string reset = resetEvery ? document.addParent(encoded(parentImage(64, 64, 1), "BMP")) : id;
    for (int tile = 0; tile < count; ++tile)
        document.addTile(resetEvery && tile % resetEvery == resetEvery - 1 ? reset : id, "Size=25",
                         {tile % TilesPerRow * ProgramTilePixels, tile / TilesPerRow * ProgramTilePixels});
    const int rows = (count + TilesPerRow - 1) / TilesPerRow;
    return document.save(name + std::to_string(count), {TilesPerRow * ProgramTilePixels, rows * ProgramTilePixels});
}

const std::string& programDocument(int count) {
    static std::map<int, std::string> files;
    std::string& file = files[count];
    if (file.empty())
        file = programLayout("program", count);
    return file;
}

const std::string& resetDocument(int count) {
    static std::map<int, std::string> files;
    std::string& file = files[count];
    if (file.empty())
        file = programLayout("reset", count, ResetEvery);
    return file;
}

// Each of the sixteen turns and mirrorings in turn, of that Size.
std::string sixteenLooks(int tile, const std::string& size) {
    return "Size=" + size + ";Rotate=" + std::to_string(tile % 4 * 90) + ";Flip=" + (tile % 8 < 4 ? "True" : "False") +
           ";Flop=" + (tile % 16 < 8 ? "True" : "False");
}

// The heaviest document the page takes, at its bounds all at once: four
// sizes of a 2800 x 2800 parent, 31 large tiles turned, each a size of its
// own, and 27,900 small tiles in sixteen looks (27,935 tiles).
const std::string& heavyDocument() {
    static const std::string file = [] {
        Document document;
        const std::string large = document.addParent(encoded(parentImage(2800, 2800), "PNG"));
        const std::string smaller = document.addParent(encoded(parentImage(256, 256), "PNG"));
        for (const char* size : {"25", "50", "75", "100"})
            document.addTile(large, std::string("Size=") + size);
        for (int tile = 0; tile < 31; ++tile)
            document.addTile(smaller, "Rotate=90;Size=" + std::to_string(800 - tile));
        for (int tile = 0; tile < 27900; ++tile)
            document.addTile(smaller, sixteenLooks(tile, "12.5"), gridPlace(tile, 16));
        return document.save("bound-all");
    }();
    return file;
}

// The Mosaic page as the program makes it, on a main window that is never
// busy, shown at 1200 x 800 and initialised with the grid on.
struct ProgramPage {
    ProgramPage() {
        MosaicServices services = builtServices();
        services.busy = window;
        services.status = window;
        services.runJob = modMain::WindowJobRun(&window, &window);
        page = std::make_unique<Mosaic>(window, services);
        page->resize(1200, 800);
        page->SetShowGrid(true);
        page->SetGridSize(16);
        page->show();
        page->Initialize();
        QCoreApplication::processEvents();
    }
    ~ProgramPage() { QCoreApplication::sendPostedEvents(); }
    // Opens the file as File > Open does, and shows the page painted.
    bool open(const std::string& file) {
        const bool read = page->OpenMosaic(file);
        page->SetMosaicName(file);
        page->repaint();
        return read;
    }
    MosaicCanvas& canvas() { return *page->findChild<MosaicCanvas*>("picMain"); }

    FakeMainWindow window;
    std::unique_ptr<Mosaic> page;
};

void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The page opening a document, to the page shown and painted, from the
// freed memory given back, as in a program that has opened nothing yet.
bench::TimedWork pageOpening(const std::function<const std::string&()>& document) {
    return [document] {
        const std::string& file = document();
        platform::GiveBackFreedMemory();
        ProgramPage page;
        const auto start = Clock::now();
        if (!page.open(file))
            throw std::runtime_error("not read");
        return secondsSince(start);
    };
}

// The model alone opening it as the page's does (a job on a worker).
bench::TimedWork modelOpening(const std::function<const std::string&()>& document) {
    return [document] {
        const std::string& file = document();
        platform::GiveBackFreedMemory();
        MosaicModel model(builtServices());
        const auto start = Clock::now();
        if (!model.OpenMosaic(file))
            throw std::runtime_error("not read by the model");
        return secondsSince(start);
    };
}

// The page's opening in pairs with the model's.
void ProgramOpen(benchmark::State& state, const std::function<const std::string&()>& document) {
    application();
    bench::runPaired(state, OpeningPairs, pageOpening(document), modelOpening(document));
}

std::function<const std::string&()> programDocumentOf(int tiles) {
    return [tiles]() -> const std::string& { return programDocument(tiles); };
}

[[maybe_unused]] const bool programOpensRegistered = [] {
    const auto opening = [](const std::string& name, const std::function<const std::string&()>& document) {
        benchmark::RegisterBenchmark(("ProgramOpen/" + name).c_str(), ProgramOpen, document)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    };
    for (const int tiles : ProgramTiles)
        opening(std::to_string(tiles), programDocumentOf(tiles));
    opening("heavy", heavyDocument);
    return true;
}();

// The page's opening of 16x the tiles in pairs with its opening of 1x.
void ProgramOpenGrowth(benchmark::State& state) {
    application();
    bench::runPaired(state, OpeningPairs, pageOpening(programDocumentOf(ProgramTiles[2])),
                     pageOpening(programDocumentOf(ProgramTiles[0])));
}
BENCHMARK(ProgramOpenGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening it over the same mosaic, open and shown, in pairs with opening it
// on an empty page.
void ProgramOpenOverOpen(benchmark::State& state) {
    application();
    const auto document = programDocumentOf(static_cast<int>(state.range(0)));
    const bench::TimedWork overOpen = [document] {
        const std::string& file = document();
        platform::GiveBackFreedMemory();
        ProgramPage page;
        if (!page.open(file))
            throw std::runtime_error("not read");
        const auto start = Clock::now();
        if (!page.open(file))
            throw std::runtime_error("not read over the open mosaic");
        return secondsSince(start);
    };
    bench::runPaired(state, OpeningPairs, overOpen, pageOpening(document));
}

void programSizes(benchmark::internal::Benchmark* b) {
    for (const int tiles : ProgramTiles)
        b->Arg(tiles);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(ProgramOpenOverOpen)->Apply(programSizes);

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return secondsSince(start) * 1000;
}

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

// File > New as the program's command gives it.
void fileNew(ProgramPage& page) {
    page.page->NewMosaic();
    page.page->SetMosaicName("");
    page.page->UpdateGrid();
    QCoreApplication::processEvents();
}

// A second of the program's event loop with nothing to do.
void idleSecond() {
    const auto idleStart = Clock::now();
    while (secondsSince(idleStart) < 1) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Prints the memory (MiB) the process holds after opening the file and
// File > New, against before the opening.
constexpr const char* KeptAfterNewFlag = "--kept-after-new";

// On the open page: the first click on a tile, one step of a drag, what a
// menu's opening asks of the page (the Edit menu's copy and send-to states,
// the Mosaic and File menus' items), then File > New: the time until the
// window is back and the processor it uses in the second after; and in a
// fresh process that has done nothing else, as the program after its start,
// the memory held after File > New against before the opening.
void ProgramUse(benchmark::State& state) {
    application();
    const int count = static_cast<int>(state.range(0));
    const std::string& file = programDocument(count);
    for (auto _ : state) {
        ProgramPage page;
        page.open(file);
        MosaicCanvas& canvas = page.canvas();
        // A tile in the middle of the mosaic, scrolled into view where the
        // canvas shows.
        const int16_t tile = static_cast<int16_t>(count / 2 + TilesPerRow / 4);
        const QPoint on = canvas.ShownPlace(tile).center();
        state.counters["click_ms"] = millisecondsOf([&] {
            sendMouse(canvas, QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
            sendMouse(canvas, QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
            QCoreApplication::processEvents();
        });
        sendMouse(canvas, QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        state.counters["drag_ms"] = millisecondsOf([&] {
            sendMouse(canvas, QEvent::MouseMove, on + QPoint(16, 8), Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
        });
        sendMouse(canvas, QEvent::MouseButtonRelease, on + QPoint(16, 8), Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
        int answers = 0;
        state.counters["menu_ms"] = millisecondsOf([&] {
            Mosaic& mosaic = *page.page;
            answers += mosaic.HasWork() + mosaic.HasWork() + mosaic.Parents() + mosaic.Children() +
                       mosaic.CurrentParent() + mosaic.CurrentTile() + mosaic.CurrentChildren() + mosaic.Dirty();
        });
        benchmark::DoNotOptimize(answers);
        state.counters["new_ms"] = millisecondsOf([&] { fileNew(page); });
        // The old mosaic's freeing, in the background, is not the idle loop's.
        platform::WaitForBackgroundReleases();
        const double cpuBefore = bench::processSeconds();
        idleSecond();
        state.counters["idle_cpu_ms"] = (bench::processSeconds() - cpuBefore) * 1000;
    }
    state.counters["kept_MiB"] = childFigure({KeptAfterNewFlag, file});
}
BENCHMARK(ProgramUse)->Apply([](benchmark::internal::Benchmark* b) {
    for (const int tiles : ProgramTiles)
        b->Arg(tiles);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
});

// ---- The parents' and tiles' commands on many tiles

// A mosaic of the parent "000000" with that many tiles of 16 px and of a
// second parent with a tenth as many, stacked among the first's; however
// many, they lie all over the canvas, so that the page paints as much.
const std::string& childrenDocument(int count) {
    static std::map<int, std::string> files;
    std::string& file = files[count];
    if (file.empty()) {
        Document document;
        const std::string many = document.addParent(encoded(parentImage(64, 64), "BMP"));
        const std::string few = document.addParent(encoded(parentImage(64, 64, 1), "BMP"));
        // Every ninth cell of the canvas's 100 x 100, round and round.
        auto spread = [placed = 0]() mutable { return gridPlace(9 * placed++, 16); };
        for (int tile = 0; tile < count; ++tile) {
            document.addTile(many, "Size=12.5", spread());
            if (tile % 10 == 9)
                document.addTile(few, "Size=12.5", spread());
        }
        file = document.save("children" + std::to_string(count));
    }
    return file;
}

// A parent's command on the page as the program makes it, for the parent
// of that many tiles: the time until the page has shown the change (the
// page opened outside it).
bench::TimedWork childrenCommand(int count, void (Mosaic::*command)(const std::string&)) {
    return [count, command] {
        const std::string& file = childrenDocument(count);
        ProgramPage page;
        if (!page.open(file) || page.page->Children() != count + count / 10)
            throw std::runtime_error("not read");
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        (page.page.get()->*command)("000000");
        QCoreApplication::processEvents();
        return secondsSince(start);
    };
}

// The parent of ten times the tiles in pairs with the smaller one.
void ChildrenCommand(benchmark::State& state, void (Mosaic::*command)(const std::string&)) {
    application();
    bench::runPaired(state, OpeningPairs, childrenCommand(ChildrenCounts[1], command),
                     childrenCommand(ChildrenCounts[0], command));
}
BENCHMARK_CAPTURE(ChildrenCommand, DeleteChildren, &Mosaic::DeleteChildren)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ChildrenCommand, ChildrenToFront, &Mosaic::ChildrenToFront)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every command of the page's menus and tool bars on the open page of that
// many tiles, each until the page has shown its change (a counter each, in
// ms), in an order that leaves each something to do; deleting the parent,
// and resetting the children of a parent whose reset fits, on a page of
// its own.
const std::vector<std::pair<std::string, std::function<void(Mosaic&)>>>& pageCommands() {
    const std::string id = "000000";
    // The tile the tile commands act on, selected first.
    const auto onTile = [](std::function<void(Mosaic&)> command) {
        return [command](Mosaic& page) {
            MosaicModel& model = MosaicModelAccess::of(page);
            model.DeselectTiles();
            model.setTileSelected(static_cast<int16_t>(model.TileSlots().size() / 2), true);
            command(page);
        };
    };
    static const std::vector<std::pair<std::string, std::function<void(Mosaic&)>>> commands = {
        {"NewChild", [=](Mosaic& page) { page.AddTile(id); }},
        {"ShowChildren", [=](Mosaic& page) { page.ShowChildren(id); }},
        {"ChildrenToFront", [=](Mosaic& page) { page.ChildrenToFront(id); }},
        {"ChildrenToBack", [=](Mosaic& page) { page.ChildrenToBack(id); }},
        // On a page of its own, for the parent whose reset fits (resetDocument).
        {"ResetChildren", [](Mosaic& page) { page.ResetChildren(ResetParent); }},
        {"TileToFront", onTile([](Mosaic& page) { page.TileToFront(page.CurrentTile()); })},
        {"TileToBack", onTile([](Mosaic& page) { page.TileToBack(page.CurrentTile()); })},
        {"RotateClockwise", onTile([](Mosaic& page) { page.RotateCurrentTileClockWise(); })},
        {"RotateAntiClockwise", onTile([](Mosaic& page) { page.RotateCurrentTileAntiClockWise(); })},
        {"FlipVertical", onTile([](Mosaic& page) { page.FlipCurrentTile(); })},
        {"FlipHorizontal", onTile([](Mosaic& page) { page.FlopCurrentTile(); })},
        {"Clone", onTile([](Mosaic& page) { page.CloneTile(); })},
        {"DeleteTile", onTile([](Mosaic& page) { page.DeleteCurrentTile(); })},
        {"FitToChildren", [](Mosaic& page) { page.FitToChildren(); }},
        {"ResizeMosaic",
         [](Mosaic& page) {
             page.MosaicSize(page.MosaicWidth() + 150, page.MosaicHeight() + 150);
             page.UpdateGrid();
         }},
        {"DeleteChildren", [=](Mosaic& page) { page.DeleteChildren(id); }},
        {"DeleteParent", [=](Mosaic& page) { page.DeleteParent(id); }},
    };
    return commands;
}

// Whether every tile of the parent has the look a reset gives, and a tile
// of it is there: a reset that was refused leaves them as they were.
bool allReset(const MosaicModel& model, const std::string& parent) {
    int tiles = 0;
    for (const MosaicTile& tile : model.TileSlots())
        if (tile.ID() == parent) {
            if (tile.values().Values("Size") != "100")
                return false;
            ++tiles;
        }
    return tiles > 0;
}

void ProgramCommands(benchmark::State& state) {
    application();
    const int count = static_cast<int>(state.range(0));
    const auto opened = [&](const std::string& file) {
        auto page = std::make_unique<ProgramPage>();
        if (!page->open(file))
            return std::unique_ptr<ProgramPage>();
        QCoreApplication::processEvents();
        return page;
    };
    for (auto _ : state) {
        std::unique_ptr<ProgramPage> page;
        for (const auto& [name, command] : pageCommands()) {
            if (!page || name == "DeleteParent")
                page = opened(programDocument(count));
            // The reset on a page of its own, the others' page left as it is.
            std::unique_ptr<ProgramPage> resetPage = name == "ResetChildren" ? opened(resetDocument(count)) : nullptr;
            if (!page || (name == "ResetChildren" && !resetPage)) {
                state.SkipWithError("not read");
                return;
            }
            ProgramPage& on = resetPage ? *resetPage : *page;
            const int reportedBefore = reported;
            const double milliseconds = millisecondsOf([&] {
                command(*on.page);
                QCoreApplication::processEvents();
            });
            // A reset the page refuses (past its tiles' pixels) times nothing.
            if (resetPage && (reported != reportedBefore || !allReset(on.page->Model(), ResetParent))) {
                state.SkipWithError("ResetChildren was refused or left tiles as they were");
                return;
            }
            state.counters[name + "_ms"] = milliseconds;
        }
    }
}
BENCHMARK(ProgramCommands)->Arg(ProgramTiles[0])->Arg(ProgramTiles[2])->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Memory of a tile

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void TileMemory(benchmark::State& state) {
    application();
    constexpr int Tiles = 2048;
    for (auto _ : state) {
        // Nothing kept for reuse, so that each tile has pixels of its own.
        MosaicServices services = builtServices();
        services.keptRenderings = 0;
        MosaicModel model(services);
        model.MosaicSize(24000, 24000);
        model.AddItem(platform::gui::Picture(parentImage(64, 64)), false);
        model.setTileValue(model.AddTile("000000"), "Size", "25"); // the parent's picture converted and kept
        const size_t before = heapInUse();
        for (int tile = 0; tile < Tiles; ++tile) {
            const int16_t index = model.AddTile("000000");
            model.setTileValue(index, "Size", "25");
            model.RenderTile(index);
        }
        const double perTile = double(heapInUse() - before) / Tiles;
        state.counters["bytes_per_pixel_byte"] = perTile / (32 * 32 * 4);
        // The part of it that the tile's value store takes.
        const size_t storesBefore = heapInUse();
        std::vector<MosaicValues> stores(Tiles);
        for (MosaicValues& values : stores)
            values.setAllValues(model.TileSlots()[1].values().AllValues());
        state.counters["store_bytes"] = double(heapInUse() - storesBefore) / Tiles;
    }
}
BENCHMARK(TileMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Crafted files of at most 4 MB

// The process's peak memory since the last reset.
size_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// Gives the memory freed so far back first, so that the peak is the next
// run's own.
void resetPeakResident() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A document of one parent (its image text) and a tile of each look, at
// places in a grid of tiles of that side; its path.
std::string oneParentDocument(const std::string& name, const std::string& parent, const std::vector<std::string>& looks,
                              int gridSide = 0) {
    Document document;
    const std::string id = document.addParent(parent);
    for (size_t tile = 0; tile < looks.size(); ++tile)
        document.addTile(id, looks[tile], gridPlace(int(tile), gridSide));
    return document.save(name);
}

// count looks, the nth given by look(n).
std::vector<std::string> looks(int count, const std::function<std::string(int)>& look) {
    std::vector<std::string> made;
    for (int tile = 0; tile < count; ++tile)
        made.push_back(look(tile));
    return made;
}

// Crafted files that ask more than the page takes, and files that ask the
// most it takes, one bound at a time, then all at once.
std::map<std::string, std::function<std::string()>> hostileFiles() {
    const std::string small = encoded(parentImage(64, 64), "BMP");
    const std::string medium = encoded(parentImage(256, 256), "PNG");
    return {
        {"33000 tiles",
         [=] { return oneParentDocument("hostile-count", small, looks(33000, [](int) { return "Size=25"; }), 16); }},
        {"32767 tiles, each a look of its own",
         [=] {
             return oneParentDocument(
                 "hostile-looks", small,
                 looks(mosaic::MaxTiles,
                       [](int tile) { return "Size=25;Flip=True;Flop=True;Rotate=" + std::to_string(tile); }),
                 32);
         }},
        {"300 tiles of Size 800",
         [=] { return oneParentDocument("hostile-large", small, looks(300, [](int) { return "Size=800"; })); }},
        {"128 tiles of Size 800, each a look of its own",
         [] {
             return oneParentDocument("hostile-large-looks", encoded(parentImage(1024, 1024), "PNG"),
                                      looks(128, [](int tile) { return "Size=800;Rotate=" + std::to_string(tile); }));
         }},
        {"one large parent fitted into many sizes",
         [] {
             return oneParentDocument("hostile-fittings", encoded(parentImage(4000, 4000), "PNG"),
                                      looks(396, [](int tile) { return "Size=" + std::to_string(10 + 2 * tile); }));
         }},
        {"at the bound: 64 tiles of Size 800 and less, each a size of its own",
         [=] {
             return oneParentDocument("bound-pixels", medium,
                                      looks(64, [](int tile) { return "Size=" + std::to_string(800 - tile); }));
         }},
        {"at the bound: 31 large tiles turned, each a size of its own",
         [=] {
             return oneParentDocument("bound-turns", medium, looks(31, [](int tile) {
                                          return "Rotate=90;Size=" + std::to_string(800 - tile);
                                      }));
         }},
        {"at the bound: an 8-megapixel parent in four sizes",
         [] {
             return oneParentDocument("bound-parent", encoded(parentImage(2880, 2880), "PNG"),
                                      {"Size=25", "Size=50", "Size=75", "Size=100"});
         }},
        {"at the bound: 28000 tiles in 16 looks",
         [=] {
             return oneParentDocument("bound-count", small,
                                      looks(28000, [](int tile) { return sixteenLooks(tile, "25"); }), 32);
         }},
        {"at the bounds all at once", [] { return heavyDocument(); }},
        {"1024 parents",
         [] {
             Document document;
             for (int parent = 0; parent < mosaic::MaxParents; ++parent)
                 document.addTile(document.addParent(encoded(parentImage(32, 32, parent), "BMP")), "Size=25");
             return document.save("hostile-parents");
         }},
    };
}

void HostileFile(benchmark::State& state, const std::function<std::string()>& make) {
    application();
    const std::string file = make();
    const auto bytes = std::filesystem::file_size(file);
    for (auto _ : state) {
        reported = 0;
        resetPeakResident();
        auto page = std::make_unique<Page>();
        const auto start = Clock::now();
        const bool read = page->model.OpenMosaic(file);
        state.SetIterationTime(secondsSince(start));
        state.counters["peak_MiB"] = double(peakResidentBytes()) / (1 << 20);
        page.reset();
        state.counters["file_MiB"] = double(bytes) / (1 << 20);
        state.counters["read"] = read ? 1 : 0;
    }
}

// The children: each measures in a process that has done nothing before.

int firstOpening(const std::string& file) {
    Page page;
    // The program's start has the image server up before any opening: its
    // first call, which loads ImageMagick and its formats, is not the
    // opening's.
    bench::doneValue(bench::programImageServer().imageInfo(encoded(QImage(1, 1, QImage::Format_RGB32), "PNG")));
    const auto start = Clock::now();
    if (!page.model.OpenMosaic(file))
        return 1;
    std::printf("%.9g\n", secondsSince(start));
    return 0;
}

int keptAfterNew(const std::string& file) {
    ProgramPage page;
    const size_t before = residentBytes();
    if (!page.open(file))
        return 1;
    fileNew(page);
    platform::WaitForBackgroundReleases();
    idleSecond();
    std::printf("%.9g\n", (double(residentBytes()) - double(before)) / (1 << 20));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // As the program does, so that its figures are the program's.
    platform::KeepLargeBuffersForReuse();
    application();
    if (argc == 3 && argv[1] == std::string_view(FirstOpeningFlag))
        return firstOpening(argv[2]);
    if (argc == 3 && argv[1] == std::string_view(KeptAfterNewFlag))
        return keptAfterNew(argv[2]);
    for (const auto& [name, make] : hostileFiles())
        benchmark::RegisterBenchmark(("HostileFile/" + name).c_str(), HostileFile, make)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    reporter.atMost("Composing 100x100 tiles of 16 px, against one fill and one draw of the canvas",
                    reporter.pairedRatio("ComposeAgainstCanvas"), 10);
    reporter.atMost("Opening 400 tiles of one 1024-px parent, against a 64-px parent",
                    reporter.pairedRatio("OpenMosaicOfOneParent/side:1024/against:64"), 3);
    for (const char* nth : {"40", "160"})
        reporter.atMost(std::string("Adding the ") + nth + "th parent, against the 10th",
                        reporter.pairedRatio(std::string("AddParent/") + nth), 1.5);
    for (const char* count : {"1600", "6400", "25600"})
        for (const char* kind : {"AddTiles", "OpenTiles"}) {
            const std::string name = std::string(kind) + "/" + count;
            const auto first = reporter.counter(name, "first1000_s");
            const auto last = reporter.counter(name, "last1000_s");
            reporter.atMost(std::string(kind == std::string("AddTiles") ? "Adding " : "Opening ") + count +
                                " tiles on the page: the last 1,000 against the first 1,000",
                            first && last && *first > 0 ? std::optional(*last / *first) : std::nullopt, 1.3);
        }
    reporter.atMost("Adding the 16th large parent, against the 4th", reporter.pairedRatio("AddPhotoParent/16"), 1.5);
    const auto againstModel = [&reporter](const std::string& size, const std::string& what) {
        reporter.atMost("Opening " + what + " in the page, shown and painted, against the model's opening",
                        reporter.pairedRatio("ProgramOpen/" + size), 2);
    };
    againstModel("heavy", "the heaviest document (27,935 tiles, a 2800x2800 parent)");
    for (const int tiles : ProgramTiles) {
        const std::string size = std::to_string(tiles);
        againstModel(size, size + " tiles");
        reporter.atMost("Opening " + size + " tiles over the same mosaic open, more than over an empty page",
                        reporter.pairedDifference("ProgramOpenOverOpen/" + size), 1, " s");
        const std::string use = "ProgramUse/" + size + "/iterations:1";
        reporter.atMost("The first click on a tile of " + size, reporter.counter(use, "click_ms"), 50, " ms");
        reporter.atMost("A drag step of a tile of " + size, reporter.counter(use, "drag_ms"), 50, " ms");
        reporter.atMost("A menu's opening on a mosaic of " + size + " tiles", reporter.counter(use, "menu_ms"), 50,
                        " ms");
        reporter.atMost("File > New on a mosaic of " + size + " tiles, until the window is back",
                        reporter.counter(use, "new_ms"), 1000, " ms");
        reporter.atMost("The processor used in the second after File > New on " + size + " tiles",
                        reporter.counter(use, "idle_cpu_ms"), 50, " ms");
        reporter.atMost("Memory kept after File > New on " + size + " tiles, against before the opening",
                        reporter.counter(use, "kept_MiB"), 25, " MiB");
    }
    for (const char* command : {"DeleteChildren", "ChildrenToFront"}) {
        const std::string name = std::string("ChildrenCommand/") + command;
        reporter.atMost(std::string(command) + " on a parent of 10,000 tiles, until shown",
                        reporter.counter(name + "/iterations:1", "measured_ms"), 100, " ms");
        const auto ratio = reporter.pairedRatio(name);
        reporter.atMost(std::string(command) + " on a parent of 10,000 tiles, per tile, against 1,000",
                        ratio ? std::optional(*ratio / 10) : std::nullopt, 1.3);
    }
    for (const auto& [command, run] : pageCommands())
        reporter.atMost(
            "The page's command " + command + " on " + std::to_string(ProgramTiles[2]) + " tiles, until shown",
            reporter.counter("ProgramCommands/" + std::to_string(ProgramTiles[2]) + "/iterations:1", command + "_ms"),
            100, " ms");
    // The opening's cost per tile as the tiles grow sixteenfold.
    const auto growth = reporter.pairedRatio("ProgramOpenGrowth");
    reporter.atMost("Opening in the page, per tile, at 16x the tiles against 1x",
                    growth ? std::optional(*growth * ProgramTiles[0] / ProgramTiles[2]) : std::nullopt, 1.3);
    reporter.atMost("Memory of a 32-px tile in the model, against its pixels",
                    reporter.counter("TileMemory/iterations:1", "bytes_per_pixel_byte"), 2);
    std::optional<double> longest, highest;
    for (const auto& [name, make] : hostileFiles()) {
        const std::string benchmark = "HostileFile/" + name + "/iterations:1/manual_time";
        const auto seconds = reporter.seconds.find(benchmark);
        const auto peak = reporter.counter(benchmark, "peak_MiB");
        if (seconds == reporter.seconds.end() || !peak) {
            longest = highest = std::nullopt;
            break;
        }
        longest = std::max(longest.value_or(0), seconds->second);
        highest = std::max(highest.value_or(0), *peak);
    }
    reporter.atMost("Crafted mosaic files of at most 4 MB opened or refused: the longest", longest, 30, " s");
    reporter.atMost("Crafted mosaic files of at most 4 MB opened or refused: the highest peak of memory", highest, 1024,
                    " MiB");
    benchmark::Shutdown();
    return reporter.exitCode();
}
