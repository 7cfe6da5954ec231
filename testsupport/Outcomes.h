#pragma once

#include "core/services/ImageServer.h"
#include "platform/Outcome.h"

#include <string>

namespace testsupport {

// How an outcome ended, as one text a test compares or prints: "done",
// "cancelled", or "refused: " / "failed: " and the reason.
inline std::string endOf(const platform::detail::OutcomeEnd& outcome) {
    switch (outcome.State()) {
    case platform::Ending::Done: return "done";
    case platform::Ending::Cancelled: return "cancelled";
    case platform::Ending::Refused: return "refused: " + outcome.Reason();
    case platform::Ending::Failed: return "failed: " + outcome.Reason();
    }
    return "?";
}

// The text a done outcome holds; else how it ended (endOf), so that a test
// compares a value and a failure alike.
inline std::string textOf(const platform::Outcome<std::string>& outcome) { return outcome ? *outcome : endOf(outcome); }
inline std::string textOf(const platform::Outcome<core::ImageBytes>& outcome) {
    return outcome ? std::string(outcome->bytes()) : endOf(outcome);
}

} // namespace testsupport
