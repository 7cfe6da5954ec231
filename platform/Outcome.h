#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// How work that can fail or be stopped ended. Every layer answers with it:
// the image server's typed calls, jobs, models telling their pages why,
// the clipboard's transfer.
enum class Ending {
    Done,
    // Stopped by the user (Escape, Cancel) or by whoever ran it.
    Cancelled,
    // Not done because it was not allowed or could not start (another job
    // running, a document over a limit); the reason says why.
    Refused,
    // Began and could not finish; the reason says why.
    Failed,
};

namespace detail {

// What every outcome holds besides its value: how it ended, and why.
class OutcomeEnd {
public:
    Ending State() const { return ending_; }
    bool IsDone() const { return ending_ == Ending::Done; }
    bool IsCancelled() const { return ending_ == Ending::Cancelled; }
    bool IsRefused() const { return ending_ == Ending::Refused; }
    bool IsFailed() const { return ending_ == Ending::Failed; }
    // Why it was refused or failed; "" when done or cancelled.
    const std::string& Reason() const { return reason_; }

protected:
    OutcomeEnd(Ending ending, std::string reason) : ending_(ending), reason_(std::move(reason)) {}

private:
    Ending ending_;
    std::string reason_;
};

} // namespace detail

// The value once done; otherwise how it ended and why. It reads as an
// optional that holds the value only when done. Outcome<> (of void) holds
// no value.
template <class T = void>
class Outcome : public detail::OutcomeEnd {
public:
    static Outcome Done(T value) { return Outcome(Ending::Done, std::move(value), {}); }
    static Outcome Cancelled() { return Outcome(Ending::Cancelled, std::nullopt, {}); }
    static Outcome Refused(std::string reason) { return Outcome(Ending::Refused, std::nullopt, std::move(reason)); }
    static Outcome Failed(std::string reason) { return Outcome(Ending::Failed, std::nullopt, std::move(reason)); }
    // The same end as another outcome that is not done, for passing a stop
    // or a failure on from a step whose value was of another type.
    template <class U>
    static Outcome EndedAs(const Outcome<U>& other) {
        assert(!other.IsDone());
        return Outcome(other.State(), std::nullopt, other.Reason());
    }

    explicit operator bool() const { return IsDone(); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // The value once done, else nothing.
    std::optional<T> Value() && { return std::move(value_); }

private:
    Outcome(Ending ending, std::optional<T> value, std::string reason)
        : OutcomeEnd(ending, std::move(reason)), value_(std::move(value)) {}

    std::optional<T> value_;
};

template <>
class Outcome<void> : public detail::OutcomeEnd {
public:
    static Outcome Done() { return Outcome(Ending::Done, {}); }
    static Outcome Cancelled() { return Outcome(Ending::Cancelled, {}); }
    static Outcome Refused(std::string reason) { return Outcome(Ending::Refused, std::move(reason)); }
    static Outcome Failed(std::string reason) { return Outcome(Ending::Failed, std::move(reason)); }
    template <class U>
    static Outcome EndedAs(const Outcome<U>& other) {
        return Outcome(other.State(), other.Reason());
    }

    explicit operator bool() const { return IsDone(); }

private:
    Outcome(Ending ending, std::string reason) : OutcomeEnd(ending, std::move(reason)) {}
};

} // namespace platform
