#include "app/PageEvents.h"

#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/ToolsMenu.h"

#include <QMetaMethod>

PageEventRelay::PageEventRelay(std::function<void()> command, QObject* page)
    : QObject(page), command_(std::move(command)) {}

void PageEventRelay::Raised() { command_(); }

ColorEventRelay::ColorEventRelay(std::function<void(int32_t)> command, QObject* page)
    : QObject(page), command_(std::move(command)) {}

void ColorEventRelay::Raised(int32_t& Color) { command_(Color); }

namespace {

// Connects the page's event of that signature, when it has one, to the
// relay's slot "Raised" of the same arguments; the relay lives with the page.
template <typename Relay, typename Command>
void connectEvent(QObject& page, const char* event, Command command, const char* slot) {
    const QMetaObject& pageMeta = *page.metaObject();
    const int index = pageMeta.indexOfSignal(QMetaObject::normalizedSignature(event).constData());
    if (index < 0)
        return;
    auto* relay = new Relay(std::move(command), &page);
    const QMetaObject& relayMeta = *relay->metaObject();
    QObject::connect(&page, pageMeta.method(index), relay,
                     relayMeta.method(relayMeta.indexOfSlot(QMetaObject::normalizedSignature(slot).constData())));
}

} // namespace

void ConnectPageEvents(QObject& page, const PageEventRoutes& routes) {
    for (const auto& [name, command] : routes)
        connectEvent<PageEventRelay>(page, name.c_str(), command, "Raised()");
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

void ConnectEditEvents(QObject& page, EditCommands& commands) {
    EditCommands* run = &commands;
    ConnectPageEvents(page, {
                                {"Paste()", [run] { run->Paste(); }},
                                {"SendToGrid()", [run] { run->SendToGrid(); }},
                                {"SendToEfx()", [run] { run->SendToArtWork(); }},
                                {"AddToMosaic()", [run] { run->SendToMosaic(); }},
                                {"AddToPortfolio()", [run] { run->SendToPortfolio(); }},
                                {"SendToPresentation()", [run] { run->SendToPresentation(); }},
                            });
    connectEvent<ColorEventRelay>(
        page, "ShowColorPalette(int32_t&)", [run](int32_t Color) { run->PickGridColor(Color); }, "Raised(int32_t&)");
}

void ConnectToolsEvents(QObject& page, ToolsMenu& tools) {
    ToolsMenu* run = &tools;
    ConnectPageEvents(page, {
                                {"Email()", [run] { run->Email(); }},
                                {"Wallpaper()", [run] { run->Wallpaper(); }},
                            });
}
