/*
 * Maps the signals of each page class to the main window's commands and connects them.
 * PageEventTable builds the routes for one tab, and ConnectPageEvents applies them to a page
 * object; the two meet only in the PageEventRoutes list. Several pages share one command, such as
 * print or copy, so the routes carry no word of which page asked.
 */
#include "app/PageEvents.h"

#include "artwork/Efx.h"
#include "artwork/presentation/Presentation.h"
#include "core/ui/DocumentPage.h"
#include "grid/Grid.h"
#include "mosaic/Mosaic.h"
#include "mosaic/portfolio/Portfolio.h"

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

// Each route takes its own copy of the command, so run need not outlive the table. A command left
// empty in run still gives a route, but one that connects nothing. The command must accept the
// signal's arguments, or the route does not compile.
PageEventRoutes PageEventTable(int16_t tab, const PageEventCommands& run) {
    switch (tab) {
    case GridDesignTab:
        // Only this page routes a status text, a colour and the grid menu. The AddTo events run
        // the same sendTo commands as the SendTo events of other pages.
        return {
            {&Grid::StatusUpdate, run.status},
            {&Grid::OpenDesign, run.openDesign},
            // The design itself, as on the Art Work page: the picture goes
            // out through Export.
            {&Grid::SaveDesign, run.saveDesign},
            {&Grid::Print, run.print},
            {&Grid::Copy, run.copy},
            {&Grid::Paste, run.paste},
            {&Grid::AddToPortfolio, run.sendToPortfolio},
            {&Grid::Email, run.email},
            {&Grid::Wallpaper, run.wallpaper},
            {&Grid::AddToMosaic, run.sendToMosaic},
            {&Grid::SendToPresentation, run.sendToPresentation},
            {&Grid::SendToEfx, run.sendToArtWork},
            {&Grid::SendTo, run.sendToMenu},
            {&Grid::Wondras, run.wondraMenu},
            // The window reads the colour (by value) and does not write it
            // back.
            {&Grid::ShowColorPalette, run.pickGridColor},
            {&Grid::ShowGridEvent, run.showGridMenu},
        };
    // Opening and saving run the same two design commands as on the Grid page, not commands of
    // their own.
    case ArtWorkTab:
        return {
            {&efx::OpenDesign, run.openDesign},
            {&efx::SaveDesign, run.saveDesign},
            {&efx::Print, run.print},
            {&efx::Copy, run.copy},
            {&efx::Paste, run.paste},
            {&efx::AddToPortfolio, run.sendToPortfolio},
            {&efx::Email, run.email},
            {&efx::Wallpaper, run.wallpaper},
            {&efx::AddToMosaic, run.sendToMosaic},
            {&efx::SendToPresentation, run.sendToPresentation},
            {&efx::SendToGrid, run.sendToGrid},
            {&efx::SendTo, run.sendToMenu},
            {&efx::Wondras, run.wondraMenu},
        };
    // The empty function keeps the first event in the table without a command: its ConnectTo
    // returns false. Open and Save have commands of their own here, since the document is a mosaic
    // and not a design.
    case MosaicTab:
        return {
            {&Mosaic::Reserved, std::function<void()>()},
            {&Mosaic::SendToGrid, run.sendToGrid},
            {&Mosaic::SendToPresentation, run.sendToPresentation},
            {&Mosaic::SendTo, run.sendToMenu},
            {&Mosaic::Wondras, run.wondraMenu},
            {&Mosaic::ResizeMosaic, run.resizeMosaic},
            {&Mosaic::FitMosaic, run.fitMosaic},
            {&Mosaic::GridSizeEvent, run.gridSizeMenu},
            {&Mosaic::Open, run.openMosaic},
            {&Mosaic::Save, run.saveMosaic},
            {&Mosaic::Print, run.print},
            {&Mosaic::Copy, run.copy},
            {&Mosaic::Paste, run.paste},
            {&Mosaic::Wallpaper, run.wallpaper},
            {&Mosaic::Email, run.email},
        };
    // SetThumbSize opens the size menu and carries no size; the size itself is set by a separate
    // command.
    case PortfolioTab:
        return {
            {&Portfolio::Open, run.openPortfolio},
            {&Portfolio::Save, run.savePortfolio},
            {&Portfolio::Print, run.print},
            {&Portfolio::Copy, run.copy},
            {&Portfolio::Paste, run.paste},
            {&Portfolio::Email, run.email},
            {&Portfolio::Wallpaper, run.wallpaper},
            {&Portfolio::AddToMosaic, run.sendToMosaic},
            {&Portfolio::SendToGrid, run.sendToGrid},
            {&Portfolio::SendToEfx, run.sendToArtWork},
            {&Portfolio::SendTo, run.sendToMenu},
            {&Portfolio::Wondras, run.wondraMenu},
            {&Portfolio::SendToPresentation, run.sendToPresentation},
            {&Portfolio::SetThumbSize, run.thumbSizeMenu},
        };
    // This page has no route for e-mail, nor for sending to the mosaic, the portfolio or the Art
    // Work page.
    case PresentationTab:
        return {
            {&Presentation::Open, run.openPresentation}, {&Presentation::Save, run.savePresentation},
            {&Presentation::Print, run.print},           {&Presentation::Copy, run.copy},
            {&Presentation::Paste, run.paste},           {&Presentation::Wallpaper, run.wallpaper},
            {&Presentation::Wondras, run.wondraMenu},    {&Presentation::SendToGrid, run.sendToGrid},
            {&Presentation::SendTo, run.sendToMenu},
        };
    default: return {};
    }
}

// Call it once for a page: a second call connects the signals again, and each event would then run
// its command twice.
void ConnectPageEvents(QObject& page, const PageEventRoutes& routes) {
    // The result is ignored because false is normal here, as for the Mosaic page's first event.
    for (const PageEventRoute& route : routes)
        route.ConnectTo(page);
}
