#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {
class SingleInstance;
}

namespace modMain {

// In the copy that runs, answers later starts of the program: whenever one
// asks, the registered main window is restored and brought to the front
// (nothing while no main window is registered). Requests are handled by the
// event loop; this copy neither opens nor runs anything on a request.
class SingleInstanceListener : public QObject {
    Q_OBJECT

public:
    // Listens when the instance is the first copy and has a request socket.
    explicit SingleInstanceListener(platform::SingleInstance& instance, QObject* parent = nullptr);

private:
    void takeRequests();

    platform::SingleInstance& instance_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace modMain
