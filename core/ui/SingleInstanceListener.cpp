#include "core/ui/SingleInstanceListener.h"

#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainStartup.h"
#include "platform/SingleInstance.h"

#include <QSocketNotifier>

namespace modMain {

SingleInstanceListener::SingleInstanceListener(platform::SingleInstance& instance, QObject* parent)
    : QObject(parent), instance_(instance) {
    if (instance.role() != platform::SingleInstance::Role::First || instance.requestDescriptor() < 0)
        return;
    notifier_ = new QSocketNotifier(instance.requestDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstanceListener::takeRequests);
}

void SingleInstanceListener::takeRequests() {
    if (instance_.takeActivationRequests() && HasMainWindow())
        BringForward(MainWindow());
}

} // namespace modMain
