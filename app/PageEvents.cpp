#include "app/PageEvents.h"

#include "app/FileCommands.h"
#include "app/ToolsMenu.h"

#include <QMetaMethod>

PageEventRelay::PageEventRelay(std::function<void()> command, QObject* page)
    : QObject(page), command_(std::move(command)) {}

void PageEventRelay::Raised() { command_(); }

void ConnectPageEvents(QObject& page, const PageEventRoutes& routes) {
    const QMetaObject& pageMeta = *page.metaObject();
    for (const auto& [name, command] : routes) {
        const int event = pageMeta.indexOfSignal(name.c_str());
        if (event < 0)
            continue;
        auto* relay = new PageEventRelay(command, &page);
        const QMetaObject& relayMeta = *relay->metaObject();
        QObject::connect(&page, pageMeta.method(event), relay, relayMeta.method(relayMeta.indexOfSlot("Raised()")));
    }
}

void ConnectFileEvents(QObject& page, FileCommands& commands) {
    FileCommands* run = &commands;
    ConnectPageEvents(page, {
                                {"OpenDesign()", [run] { run->OpenDesign(); }},
                                {"SaveDesign()", [run] { run->SaveDesign(); }},
                                {"Print()", [run] { run->Print(); }},
                                {"Copy()", [run] { run->CopyToClipboard(); }},
                            });
}

void ConnectToolsEvents(QObject& page, ToolsMenu& tools) {
    ToolsMenu* run = &tools;
    ConnectPageEvents(page, {
                                {"Email()", [run] { run->Email(); }},
                                {"Wallpaper()", [run] { run->Wallpaper(); }},
                            });
}
