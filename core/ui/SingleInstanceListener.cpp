#include "core/ui/SingleInstanceListener.h"

#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainStartup.h"
#include "platform/SingleInstance.h"

#include <QSocketNotifier>
#include <utility>

namespace modMain {

SingleInstanceListener::SingleInstanceListener(platform::SingleInstance& instance, MainWindowFinder window,
                                               QObject* parent)
    : QObject(parent), instance_(instance), window_(std::move(window)) {
    if (instance.role() != platform::SingleInstance::Role::First || instance.requestDescriptor() < 0)
        return;
    notifier_ = new QSocketNotifier(instance.requestDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstanceListener::takeRequests);
}

void SingleInstanceListener::takeRequests() {
    if (!instance_.takeActivationRequests())
        return;
    if (MainWindowActivation* window = window_())
        BringForward(*window);
}

} // namespace modMain
