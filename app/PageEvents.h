#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// What the main window runs for the pages' events. Each event runs exactly
// one command, whatever the state of the menu item or drop-down entry of
// that command; the commands test their own preconditions and act on the
// page that is shown, which is the page that raised the event.
struct PageEventCommands {
    // File commands
    std::function<void()> openDesign = {};
    std::function<void()> saveDesign = {};
    std::function<void()> print = {};
    std::function<void()> copy = {};
    // Edit commands: Paste imports the clipboard's picture into the grid,
    // whichever page asks.
    std::function<void()> paste = {};
    std::function<void()> sendToGrid = {};
    std::function<void()> sendToArtWork = {};
    std::function<void()> sendToMosaic = {};
    std::function<void()> sendToPortfolio = {};
    std::function<void()> sendToPresentation = {};
    std::function<void(int32_t color)> pickGridColor = {};
    // Tools commands (declared by the pages, raised by none)
    std::function<void()> email = {};
    std::function<void()> wallpaper = {};
    // Drop-down menus
    std::function<void()> sendToMenu = {};
    std::function<void()> wondraMenu = {};
    std::function<void()> gridSizeMenu = {};
    std::function<void()> showGridMenu = {};
    std::function<void()> thumbSizeMenu = {};
    // Documents
    std::function<void()> openMosaic = {};
    std::function<void()> saveMosaic = {};
    std::function<void()> resizeMosaic = {};
    std::function<void()> fitMosaic = {};
    std::function<void()> openPortfolio = {};
    std::function<void()> savePortfolio = {};
    std::function<void()> openPresentation = {};
    std::function<void()> savePresentation = {};
    // The status line
    std::function<void(const std::string& text)> status = {};
};

// One event of a page: its signal's signature ("Print()") and the command,
// with the event's argument where it has one.
struct PageEventRoute {
    using Command =
        std::variant<std::function<void()>, std::function<void(std::string&)>, std::function<void(int32_t&)>>;
    const char* event;
    Command command;
};
using PageEventRoutes = std::vector<PageEventRoute>;

// Every event the page of the tab (PageTab) declares, in its order, with
// the command it runs (the Mosaic page's first event, which it never raises,
// has none); nothing for another tab.
PageEventRoutes PageEventTable(int16_t tab, const PageEventCommands& run);

// Connects each routed event that the page declares to its command, once;
// an event the page does not declare is left out.
void ConnectPageEvents(QObject& page, const PageEventRoutes& routes);

// Runs a command when the page it listens to raises an event; one for each
// kind of argument an event carries.
class PageEventRelay : public QObject {
    Q_OBJECT

public:
    PageEventRelay(PageEventRoute::Command command, QObject* page);

public slots:
    void Raised();
    void RaisedText(std::string& text);
    void RaisedColor(int32_t& color);

private:
    PageEventRoute::Command command_;
};
