#pragma once

#include "platform/widgets/GuardedApplication.h"

#include <QMetaMethod>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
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

// One event of a page class: its signal, and the command it runs (an empty
// command: the event runs nothing), with the event's argument where it has
// one. The signal is named by member pointer, so a route to an event its page
// does not declare does not compile.
class PageEventRoute {
public:
    template <typename Page, typename... Args, typename Command>
    PageEventRoute(void (Page::*event)(Args...), Command command) : event_(QMetaMethod::fromSignal(event)) {
        // An empty std::function stays empty through the conversion.
        std::function<void(Args...)> run(std::move(command));
        if (!run)
            return;
        connect_ = [event, run = std::move(run)](QObject& page) {
            auto* typed = qobject_cast<Page*>(&page);
            if (!typed)
                return false;
            // An error of the command is shown where it starts, not thrown
            // back through the page's emit.
            QObject::connect(typed, event, &page, platform::widgets::guardedCommand<Args...>(run));
            return true;
        };
    }

    QMetaMethod Event() const { return event_; }
    // Connects the event of the page to its command, once per call; false,
    // and nothing connected, when the route runs nothing or the page is not
    // of the route's page class.
    bool ConnectTo(QObject& page) const { return connect_ && connect_(page); }

private:
    QMetaMethod event_;
    std::function<bool(QObject&)> connect_;
};
using PageEventRoutes = std::vector<PageEventRoute>;

// Every event the page of the tab (PageTab) declares, in its order, with
// the command it runs (the Mosaic page's first event, which it never raises,
// has none); nothing for another tab.
PageEventRoutes PageEventTable(int16_t tab, const PageEventCommands& run);

// Connects each route that runs a command to its event on the page; a page
// of another class than the routes' (the tests' stand-in pages) gets none.
void ConnectPageEvents(QObject& page, const PageEventRoutes& routes);
