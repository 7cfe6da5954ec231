#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers each modal window of type Window that comes up while it lives:
// when one is up, runs the answer on it once (the answer must close it).
template <typename Window>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Window&)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    int answered = 0;

private:
    void poll() {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible() || window == last_)
            return;
        last_ = window;
        ++answered;
        answer_(*window);
    }

    std::function<void(Window&)> answer_;
    QPointer<Window> last_;
    QTimer timer_;
};
