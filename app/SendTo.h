#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// How work moves between the five pages: which Send to commands a page
// offers, and what each takes from it (pages by PageTab).

// The targets, in the order of the Edit menu's Send to items and of the
// send-to drop-down's.
enum class SendTarget : int16_t { GridDesign = 0, ArtWork = 1, Mosaic = 2, Portfolio = 3, Presentation = 4 };
inline constexpr size_t SendTargetCount = 5;
using SendToStates = std::array<bool, SendTargetCount>;

// The enabled Send to items on a page. pageHasWork is the page's own
// condition: on Art Work a design, on Mosaic a picture, on Portfolio a
// selected item, on Presentation a picture; Grid Design has none.
SendToStates SendToState(int16_t page, bool pageHasWork);

// What a Send to command takes from a page: nothing (it does nothing
// there), the page's picture, its design text, or both.
enum class SendForm { Nothing, Picture, DesignText, PictureAndDesignText };
SendForm SendFormOf(int16_t page, SendTarget target);

// The name under which a page's picture is offered to the import dialog.
std::string ImportSourceName(int16_t page);
