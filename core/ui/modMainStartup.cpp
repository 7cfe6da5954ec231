#include "core/ui/modMainStartup.h"

#include "core/model/clsMemMan.h"
#include "core/services/modGlobal.h"
#include "platform/SingleInstance.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace modMain {

namespace {

constexpr int32_t PortfolioPage = 3;

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

void openPortfolio(MainWindowPages& pages, MainWindowDocuments& documents, const std::string& path) {
    // A path that names no file gives an empty portfolio, as an empty store
    // restores from it. (One that cannot even be looked at is the page's to
    // refuse.)
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        pages.SelectTab(PortfolioPage);
        documents.SetPortfolio(std::make_shared<clsMemMan>());
        return;
    }
    // The page reads the file in its job, where the user sees its progress
    // and may stop it, and refuses a damaged file as the File menu's open
    // does.
    documents.OpenPortfolioFromFile(path);
}

void openDocument(MainWindowPages& pages, MainWindowDocuments& documents, const CommandLineDocument& document) {
    if (document.kind == "vjport")
        openPortfolio(pages, documents, document.path);
    else if (document.kind == "vjdes")
        documents.OpenDesignFromFile(document.path);
    else if (document.kind == "vjmos")
        documents.OpenMosaicFromFile(document.path);
    else if (document.kind == "vjpres")
        documents.OPenPresentationFromFile(document.path);
}

} // namespace

std::string CommandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

CommandLineDocument ParseCommandLine(const std::string& argumentText) {
    std::string line = argumentText;
    std::erase(line, '"');
    return {lowerAscii(modGlobal::GetExtension(line)), line.substr(0, line.find(','))};
}

bool Main(const std::string& argumentText, const platform::SingleInstance& instance,
          const MainWindowLoader& loadMainWindow) {
    if (instance.role() == platform::SingleInstance::Role::Second) {
        instance.requestActivation();
        return false;
    }
    const CommandLineDocument document = ParseCommandLine(argumentText);
    MainWindowServices& window = loadMainWindow();
    if (!window.Show())
        return false;
    openDocument(window, window, document);
    return true;
}

void BringForward(MainWindowActivation& window) {
    if (window.IsMinimized())
        window.Restore();
    window.BringToFront();
}

} // namespace modMain
