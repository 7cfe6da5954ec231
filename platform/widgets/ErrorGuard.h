#pragma once

#include <exception>
#include <functional>
#include <string>

namespace platform::widgets {

// An error that escaped the code an event ran: its run-time error number and
// description.
struct EscapedError {
    int number;
    std::string description;
};

// Number of an escaped error that is no run-time error: a fault of the
// program itself.
inline constexpr int InternalErrorNumber = 51;

// What the exception stands for: a RunTimeError its own number and
// description; std::bad_alloc run-time error 7, "Out of memory"; any other
// std::exception its what() as InternalErrorNumber; anything else
// InternalErrorNumber, "Internal error".
EscapedError describeEscapedError(const std::exception_ptr& error);

// The program's text for an escaped error: "Run-time error 'N':", a blank
// line, then the description (lines separated by a lone carriage return).
std::string escapedErrorText(const EscapedError& error);

// Shows escapedErrorText in the message dialog titled "Error", OK only, and
// returns when the user has closed it.
void showEscapedError(const EscapedError& error);

// The boundary no exception crosses on its way out of an event handler: an
// exception that escapes the guarded work is shown to the user, and the
// program goes on. An error that escapes while an earlier one is being shown
// (the message's own event loop still repaints and ticks the part that
// failed) is written to the log only, so one fault cannot stack messages
// without end.
class ErrorGuard {
public:
    using Presenter = std::function<void(const EscapedError&)>;

    explicit ErrorGuard(Presenter present = showEscapedError);

    // Puts another way of showing errors in place (tests record them);
    // returns the one it replaces.
    Presenter setPresenter(Presenter present);

    // Runs work; true when it ran to its end, false when an exception
    // escaped it and was shown.
    template <typename Work>
    bool run(Work&& work) {
        std::exception_ptr escaped;
        try {
            work();
            return true;
        } catch (...) {
            escaped = std::current_exception();
        }
        // Shown outside the handler, so the message's event loop does not run
        // while the exception is still being handled.
        show(escaped);
        return false;
    }

private:
    void show(const std::exception_ptr& escaped);

    Presenter present_;
    bool showing_ = false;
};

} // namespace platform::widgets
