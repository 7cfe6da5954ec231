#include "core/ui/modMainStartup.h"

#include "core/model/clsMemMan.h"
#include "core/services/modGlobal.h"
#include "core/ui/modMainMessages.h"
#include "platform/SingleInstance.h"

#include <algorithm>
#include <memory>

using core::Variant;

namespace modMain {

namespace {

constexpr int32_t PortfolioPage = 3;
constexpr int16_t NotAValidPortfolio = 100;

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

void openPortfolio(MainWindowPages& pages, MainWindowDocuments& documents, const std::string& path) {
    auto store = std::make_shared<clsMemMan>();
    if (!store->Restore(path)) {
        // A damaged file is refused as the File menu refuses it, instead of
        // showing as an empty portfolio.
        ReportError(NotAValidPortfolio, {Variant(store->ErrorText())});
        return;
    }
    pages.SelectTab(PortfolioPage);
    documents.SetPortfolio(std::move(store));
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
