#pragma once

#include <QObject>
#include <functional>

class FileCommands;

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

// Connects the page's events that run file commands, found by name among its
// signals: "OpenDesign" (Open design), "SaveDesign" (Save design: a design
// file, on every page that raises it), "Print" and "Copy". A page without
// such a signal is left alone.
void ConnectFileEvents(QObject& page, FileCommands& commands);
