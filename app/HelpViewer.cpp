/*
 * Shows help pages from a folder on disk in a single reusable window. A context id is first turned
 * into a topic; a topic and its help file then give the path of a page, which the window loads.
 * The viewer owns the window, but Qt deletes it earlier when a dialog it was placed over is
 * destroyed. The QPointer then turns null and the next request makes a new window.
 */
#include "app/HelpViewer.h"

#include "app/ScreenPlacement.h"
#include "platform/ProgramFolder.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace helppages {

// "/opt/prog/vj.chm" with "Mosaic.htm" gives "/opt/prog/help/Mosaic.htm"; only the help file's
// folder matters here.
std::filesystem::path TopicPage(const std::string& helpFile, const std::string& topic) {
    return std::filesystem::path(helpFile).parent_path() / "help" / topic;
}

std::string ContextTopic(int32_t contextId) {
    switch (contextId) {
    case 1020: return "GridDesign.htm";
    case 1001: return "ArtWork.htm";
    case 1026: return "Mosaic.htm";
    case 1036: return "Portfolio.htm";
    case 1038: return "Presentation.htm";
    default: return ContentsTopic;
    }
}

} // namespace helppages

frmHelp::frmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Tesselo! help"));
    platform::gui::resizeTwips(*this, 9000, 9000);
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    // Only the help's own pages: addresses outside it are not followed.
    browser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
}

void frmHelp::ShowPage(const std::filesystem::path& page) {
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as not installed
    // instead of throwing.
    if (std::filesystem::is_regular_file(page, error)) {
        browser->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    } else {
        browser->clearHistory();
        browser->setPlainText(
            QStringLiteral("The help page %1 is not installed.").arg(QString::fromStdString(page.string())));
    }
}

HelpViewer::~HelpViewer() { delete window_.data(); }

void HelpViewer::ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner) {
    const bool made = !window_;
    if (made)
        window_ = new frmHelp;
    // Over a dialog's window when asked from one; on its own otherwise.
    QWidget* over = owner ? owner->window() : nullptr;
    // setParent hides the window, so after a change of owner the visibility test below finds it
    // hidden and places it again.
    if (window_->parentWidget() != over)
        window_->setParent(over, Qt::Window);
    window_->ShowPage(helppages::TopicPage(helpFile, topic));
    // All of it on the screen: centred the first time, later where the user
    // left it as far as it fits.
    if (!window_->isVisible())
        PlaceOnScreen(*window_, made);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::ShowHelpContext(int32_t contextId) {
    ShowHelpTopic((platform::programFolder() / helppages::ProgramHelpFile).string(), helppages::ContextTopic(contextId),
                  nullptr);
}
