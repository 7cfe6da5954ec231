// Portfolio files from outside, opened as the window's Open command opens
// them: any bytes restore into a store that is refused before the page or
// reaches it, and the page, with the image server built beside this program,
// opens the document or refuses it as it promises (mosaic/tests/
// PortfolioFileCheck.h); a broken promise aborts. A document may make the
// server decode a picture of up to its own limit, so allow for that:
//   fuzz_portfoliodocument -rss_limit_mb=1280 -timeout=60 <corpus>
// (The tests run the same check over the seeds and a few hundred changed
// files: PortfolioFileShortRun.)
#include "mosaic/portfolio/tests/PortfolioFileCheck.h"
#include "platform/AutomationClient.h"
#include "platform/Files.h"
#include "platform/ImageServerIdentity.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// One object of the server beside this program for every call.
class BuiltServer : public core::ImageServerConnection {
public:
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        static const platform::AutomationObjectRef object = platform::createObjectFromLibrary(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liblumexa.so").string(),
            lumexa::kClassId);
        return object.call(method, arguments);
    }
};

// The check keeps the file it writes each input into for as long as it
// lives, which is the whole run: the run's temporary files go into a folder
// of its own, removed at exit (no Qt in it, so it may go last).
class RunFolder {
public:
    RunFolder()
        : path_(platform::createPrivateFolder(std::filesystem::temp_directory_path(), "fuzz-portfoliodocument-")
                    .value_or("")) {
        if (path_.empty())
            std::abort();
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

portfoliotest::PortfolioFileCheck& check() {
    static const RunFolder folder;
    testsupport::lastingApplication<QApplication>("fuzz_portfoliodocument");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    platform::gui::setTwipsPerPixel(15);
    // Its page is a widget: kept for the whole run, as the application is.
    static portfoliotest::PortfolioFileCheck* const made =
        new portfoliotest::PortfolioFileCheck(core::ImageServer(std::make_shared<BuiltServer>()));
    return *made;
}

} // namespace

// The font library keeps what it reads of the installed fonts for the
// process's life, which the leak check after the first inputs takes for a
// leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static portfoliotest::PortfolioFileCheck& checked = check();
    const std::string broken = checked.check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "portfolio file: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
