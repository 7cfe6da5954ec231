#pragma once

#include <QObject>
#include <cstdint>

namespace modMain {

// The top bar the Mosaic, Portfolio and Presentation pages share: each
// button raises the page's event of the same name (4 and 7 are separators).
template <typename Page>
void RaiseDocumentTopBarEvent(Page& page, int32_t Index) {
    switch (Index) {
    case 0: emit page.Open(); break;
    case 1: emit page.Save(); break;
    case 2: emit page.Print(); break;
    case 3: emit page.SendTo(); break;
    case 5: emit page.Copy(); break;
    case 6: emit page.Paste(); break;
    case 8: emit page.Wondras(); break;
    default: break;
    }
}

} // namespace modMain
