#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class EditCommands;
class FileCommands;
class ToolsMenu;

// Runs a command when the page it listens to raises an event.
class PageEventRelay : public QObject {
    Q_OBJECT

public:
    PageEventRelay(std::function<void()> command, QObject* page);

public slots:
    void Raised();

private:
    std::function<void()> command_;
};

// Connects each of the page's events named (a signal without arguments,
// "Print()") to its command; an event the page does not have is left out.
using PageEventRoutes = std::vector<std::pair<std::string, std::function<void()>>>;
void ConnectPageEvents(QObject& page, const PageEventRoutes& routes);

// Runs a command with the colour an event carries (by reference; the
// command does not write it back).
class ColorEventRelay : public QObject {
    Q_OBJECT

public:
    ColorEventRelay(std::function<void(int32_t)> command, QObject* page);

public slots:
    void Raised(int32_t& Color);

private:
    std::function<void(int32_t)> command_;
};

// Connects the page's events that run file commands, found by name among its
// signals: "OpenDesign" (Open design), "SaveDesign" (Save design: a design
// file, on every page that raises it), "Print" and "Copy". A page without
// such a signal is left alone.
void ConnectFileEvents(QObject& page, FileCommands& commands);

// Connects the page's "Email" and "Wallpaper" events to the Tools menu's
// commands.
void ConnectToolsEvents(QObject& page, ToolsMenu& tools);

// Connects the page's events that run edit commands, the same way: "Paste",
// the Send to events ("SendToGrid", "SendToEfx", "AddToMosaic",
// "AddToPortfolio", "SendToPresentation") and the Grid Design page's
// "ShowColorPalette", which picks the drawing colour starting from the
// colour it carries.
void ConnectEditEvents(QObject& page, EditCommands& commands);
