#include "app/PageEvents.h"

#include "app/FileCommands.h"

#include <QMetaMethod>
#include <array>

PageEventRelay::PageEventRelay(std::function<void()> command, QObject* page)
    : QObject(page), command_(std::move(command)) {}

void PageEventRelay::Raised() { command_(); }

void ConnectFileEvents(QObject& page, FileCommands& commands) {
    struct Route {
        const char* event;
        std::function<void()> command;
    };
    FileCommands* run = &commands;
    const std::array<Route, 4> routes{{
        {"OpenDesign()", [run] { run->OpenDesign(); }},
        {"SaveDesign()", [run] { run->SaveDesign(); }},
        {"Print()", [run] { run->Print(); }},
        {"Copy()", [run] { run->CopyToClipboard(); }},
    }};
    const QMetaObject& pageMeta = *page.metaObject();
    for (const Route& route : routes) {
        const int event = pageMeta.indexOfSignal(route.event);
        if (event < 0)
            continue;
        auto* relay = new PageEventRelay(route.command, &page);
        const QMetaObject& relayMeta = *relay->metaObject();
        QObject::connect(&page, pageMeta.method(event), relay, relayMeta.method(relayMeta.indexOfSlot("Raised()")));
    }
}
