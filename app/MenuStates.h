#pragma once

#include <QObject>
#include <functional>

namespace modMain {
class PageNotifier;
}

// Keeps the menu items' enabled states, and so their shortcuts, following
// the pages: every announcement of a page leads to one update once the event
// that made it is done, so that a burst of changes (a mosaic read tile by
// tile, a portfolio filled item by item) updates the items once, after the
// pages are through. Nothing here runs on a key press.
class MenuStates : public QObject {
public:
    // update sets the items from what the pages hold now; it asks them
    // without making their pictures.
    explicit MenuStates(std::function<void()> update, QObject* parent = nullptr);

    // Follows every announcement of the page.
    void Follow(const modMain::PageNotifier& page);
    // Whether an update is due.
    bool Pending() const { return pending_; }

private:
    void Schedule();
    void Update();

    std::function<void()> update_;
    bool pending_ = false;
};
