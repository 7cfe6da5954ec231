// The program: one main window with its five pages, run as a single copy
// per user.
#include "app/HelpViewer.h"
#include "app/ImageServerRegistration.h"
#include "app/ProgramEnd.h"
#include "app/ProgramIcon.h"
#include "app/frmWondra.h"
#include "core/ui/SingleInstanceListener.h"
#include "core/ui/TextBoxClipboard.h"
#include "core/ui/modMainStartup.h"
#include "platform/Files.h"
#include "platform/HeapReuse.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/GuardedApplication.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// Saves killed with an earlier run (the program or the machine went down)
// left their temporary files behind. Those in the folders this run knows
// go now: its settings folder, the default palette's, and that of the
// document it was started with.
void removeTemporariesOfKilledSaves(const std::string& argumentText) {
    std::vector<std::filesystem::path> folders{platform::Registry::defaultFolder(), platform::programFolder()};
    const std::filesystem::path document = modMain::ParseCommandLine(argumentText).path;
    std::error_code error;
    if (std::filesystem::is_regular_file(document, error))
        folders.push_back(document.has_parent_path() ? document.parent_path() : std::filesystem::path("."));
    for (const std::filesystem::path& folder : folders)
        if (!folder.empty())
            platform::removeLeftBehindTemporaries(folder);
}

} // namespace

int main(int argc, char** argv) {
    platform::KeepLargeBuffersForReuse();
    platform::widgets::GuardedApplication application(argc, argv);
    QGuiApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("tesselo")); // its desktop entry
    // Text boxes paste another program's text without the window waiting.
    const modMain::TextBoxClipboard textBoxes;
    platform::SingleInstance instance(platform::singleInstanceFolder());
    std::optional<ProgramImageServer> imageServer; // outlives the window and its pages
    std::unique_ptr<frmWondra> window;
    modMain::SingleInstanceListener listener(instance, [&window] { return window.get(); });
    ProgramEnd programEnd;
    const std::string argumentText = modMain::CommandLineText(argc, const_cast<const char* const*>(argv));

    const modMain::MainWindowLoader loadMainWindow = [&]() -> modMain::MainWindowServices& {
        removeTemporariesOfKilledSaves(argumentText);
        // This copy runs: from now on the image server it loads is the one
        // beside it, and other programs find that one.
        platform::Registry registry;
        std::string problem;
        imageServer.emplace(registry, platform::programFolder(), &problem);
        if (!problem.empty())
            std::cerr << "tesselo: " << problem << " (other programs may not find the image server)\n";
        frmWondra::Environment environment;
        environment.terminate = programEnd.terminator();
        environment.help = std::make_shared<HelpViewer>();
        window = std::make_unique<frmWondra>(std::move(environment));
        return *window;
    };

    // Start-up runs before the event loop: an error escaping it is shown,
    // and the program ends.
    bool running = false;
    const bool started =
        application.errorGuard().run([&] { running = modMain::Main(argumentText, instance, loadMainWindow); });
    int exitCode = programEnd.exitCode();
    if (!started)
        exitCode = 1;
    else if (running)
        exitCode = application.exec();
    return exitCode;
}
