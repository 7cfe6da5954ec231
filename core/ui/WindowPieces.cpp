#include "core/ui/WindowPieces.h"

#include "core/ui/UserInput.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <exception>

namespace modMain {

void RunInPieces(const std::function<bool()>& piece) {
    if (!QCoreApplication::instance()) {
        while (piece()) {
        }
        return;
    }
    if (!piece())
        return;
    const InputShield noInput;
    QEventLoop loop;
    QTimer next;
    std::exception_ptr failure;
    // A failure goes to the caller, not to the event loop's error guard,
    // which would report it and let the pieces go on.
    QObject::connect(&next, &QTimer::timeout, &loop, [&] {
        bool more = false;
        try {
            more = piece();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!more)
            loop.quit();
    });
    next.start(0);
    loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace modMain
