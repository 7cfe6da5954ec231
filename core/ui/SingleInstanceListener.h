#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {
class SingleInstance;
}

namespace modMain {

class MainWindowActivation;

// Where the main window is found: none until it is made.
using MainWindowFinder = std::function<MainWindowActivation*()>;

// In the copy that runs, answers later starts of the program: whenever one
// asks, the main window is restored and brought to the front (nothing while
// there is none yet). Requests are handled by the event loop; this copy
// neither opens nor runs anything on a request.
class SingleInstanceListener : public QObject {
    Q_OBJECT

public:
    // Listens when the instance is the first copy and has a request socket.
    SingleInstanceListener(platform::SingleInstance& instance, MainWindowFinder window, QObject* parent = nullptr);

private:
    void takeRequests();

    platform::SingleInstance& instance_;
    MainWindowFinder window_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace modMain
