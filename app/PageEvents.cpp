#include "app/PageEvents.h"

#include "core/ui/DocumentPage.h"

#include <QMetaMethod>

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

PageEventRelay::PageEventRelay(PageEventRoute::Command command, QObject* page)
    : QObject(page), command_(std::move(command)) {}

void PageEventRelay::Raised() {
    if (const auto* command = std::get_if<std::function<void()>>(&command_); command && *command)
        (*command)();
}

void PageEventRelay::RaisedText(std::string& text) {
    if (const auto* command = std::get_if<std::function<void(std::string&)>>(&command_); command && *command)
        (*command)(text);
}

void PageEventRelay::RaisedColor(int32_t& color) {
    if (const auto* command = std::get_if<std::function<void(int32_t&)>>(&command_); command && *command)
        (*command)(color);
}

PageEventRoutes PageEventTable(int16_t tab, const PageEventCommands& run) {
    switch (tab) {
    case GridDesignTab:
        return {
            {"StatusUpdate(std::string&)", std::function<void(std::string&)>([run](std::string& text) {
                 if (run.status)
                     run.status(text);
             })},
            {"OpenDesign()", run.openDesign},
            // The design itself, as on the Art Work page: the picture goes
            // out through Export.
            {"SaveDesign()", run.saveDesign},
            {"Print()", run.print},
            {"Copy()", run.copy},
            {"Paste()", run.paste},
            {"AddToPortfolio()", run.sendToPortfolio},
            {"Email()", run.email},
            {"Wallpaper()", run.wallpaper},
            {"AddToMosaic()", run.sendToMosaic},
            {"SendToPresentation()", run.sendToPresentation},
            {"SendToEfx()", run.sendToArtWork},
            {"SendTo()", run.sendToMenu},
            {"Wondras()", run.wondraMenu},
            // The window reads the colour and does not write it back.
            {"ShowColorPalette(int32_t&)", std::function<void(int32_t&)>([run](int32_t& color) {
                 if (run.pickGridColor)
                     run.pickGridColor(color);
             })},
            {"ShowGridEvent()", run.showGridMenu},
        };
    case ArtWorkTab:
        return {
            {"OpenDesign()", run.openDesign},
            {"SaveDesign()", run.saveDesign},
            {"Print()", run.print},
            {"Copy()", run.copy},
            {"Paste()", run.paste},
            {"AddToPortfolio()", run.sendToPortfolio},
            {"Email()", run.email},
            {"Wallpaper()", run.wallpaper},
            {"AddToMosaic()", run.sendToMosaic},
            {"SendToPresentation()", run.sendToPresentation},
            {"SendToGrid()", run.sendToGrid},
            {"SendTo()", run.sendToMenu},
            {"Wondras()", run.wondraMenu},
        };
    case MosaicTab:
        return {
            {"Reserved()", std::function<void()>()},
            {"SendToGrid()", run.sendToGrid},
            {"SendToPresentation()", run.sendToPresentation},
            {"SendTo()", run.sendToMenu},
            {"Wondras()", run.wondraMenu},
            {"ResizeMosaic()", run.resizeMosaic},
            {"FitMosaic()", run.fitMosaic},
            {"GridSizeEvent()", run.gridSizeMenu},
            {"Open()", run.openMosaic},
            {"Save()", run.saveMosaic},
            {"Print()", run.print},
            {"Copy()", run.copy},
            {"Paste()", run.paste},
            {"Wallpaper()", run.wallpaper},
            {"Email()", run.email},
        };
    case PortfolioTab:
        return {
            {"Open()", run.openPortfolio},
            {"Save()", run.savePortfolio},
            {"Print()", run.print},
            {"Copy()", run.copy},
            {"Paste()", run.paste},
            {"Email()", run.email},
            {"Wallpaper()", run.wallpaper},
            {"AddToMosaic()", run.sendToMosaic},
            {"SendToGrid()", run.sendToGrid},
            {"SendToEfx()", run.sendToArtWork},
            {"SendTo()", run.sendToMenu},
            {"Wondras()", run.wondraMenu},
            {"SendToPresentation()", run.sendToPresentation},
            {"SetThumbSize()", run.thumbSizeMenu},
        };
    case PresentationTab:
        return {
            {"Open()", run.openPresentation}, {"Save()", run.savePresentation},
            {"Print()", run.print},           {"Copy()", run.copy},
            {"Paste()", run.paste},           {"Wallpaper()", run.wallpaper},
            {"Wondras()", run.wondraMenu},    {"SendToGrid()", run.sendToGrid},
            {"SendTo()", run.sendToMenu},
        };
    default: return {};
    }
}

void ConnectPageEvents(QObject& page, const PageEventRoutes& routes) {
    static constexpr const char* Slots[] = {"Raised()", "RaisedText(std::string&)", "RaisedColor(int32_t&)"};
    const QMetaObject& pageMeta = *page.metaObject();
    for (const PageEventRoute& route : routes) {
        // An event without a command (declared, never raised) stays
        // unconnected.
        const bool hasCommand =
            std::visit([](const auto& command) { return static_cast<bool>(command); }, route.command);
        const int event = pageMeta.indexOfSignal(QMetaObject::normalizedSignature(route.event).constData());
        if (!hasCommand || event < 0)
            continue;
        auto* relay = new PageEventRelay(route.command, &page);
        const QMetaObject& relayMeta = *relay->metaObject();
        const char* slot = Slots[route.command.index()];
        QObject::connect(&page, pageMeta.method(event), relay,
                         relayMeta.method(relayMeta.indexOfSlot(QMetaObject::normalizedSignature(slot).constData())));
    }
}
