/*
 * Gathers the pages' announcements into one queued call of the update function, with a flag that
 * holds back repeats.
 */
#include "app/MenuStates.h"

#include "core/ui/DocumentPage.h"

MenuStates::MenuStates(std::function<void()> update, QObject* parent) : QObject(parent), update_(std::move(update)) {}

void MenuStates::Follow(const modMain::PageNotifier& page) {
    for (const auto signal : {&modMain::PageNotifier::workChanged, &modMain::PageNotifier::selectionChanged,
                              &modMain::PageNotifier::historyChanged})
        connect(&page, signal, this, &MenuStates::Schedule);
}

void MenuStates::Schedule() {
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &MenuStates::Update, Qt::QueuedConnection);
}

void MenuStates::Update() {
    // Cleared before the call, so that an announcement made during the update queues another one.
    pending_ = false;
    update_();
}
