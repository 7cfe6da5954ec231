/*
 * Checks a result type that pairs an ending with a reason and, when done, a value. One table runs
 * the same queries over the four endings. The other tests move a value out, hand an ending to an
 * outcome of another type, and use the outcome that carries no value.
 */
#include "platform/Outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::Ending;
using platform::Outcome;

namespace {

struct EndCase {
    const char* name;
    Outcome<std::string> outcome;
    Ending state;
    const char* reason;
};

TEST(Outcome, EachEndKeepsItsStateAndReasonAndHoldsAValueOnlyWhenDone) {
    const EndCase cases[] = {
        {"done", Outcome<std::string>::Done("bytes"), Ending::Done, ""},
        {"cancelled", Outcome<std::string>::Cancelled(), Ending::Cancelled, ""},
        {"refused", Outcome<std::string>::Refused("Another job is running."), Ending::Refused,
         "Another job is running."},
        {"failed", Outcome<std::string>::Failed("The file is damaged."), Ending::Failed, "The file is damaged."},
    };
    for (const EndCase& c : cases) {
        // Names the row in a failure message, since the rows share these checks.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outcome.State(), c.state);
        EXPECT_EQ(c.outcome.Reason(), c.reason);
        EXPECT_EQ(bool(c.outcome), c.state == Ending::Done);
        EXPECT_EQ(c.outcome.IsCancelled(), c.state == Ending::Cancelled);
        EXPECT_EQ(c.outcome.IsRefused(), c.state == Ending::Refused);
        EXPECT_EQ(c.outcome.IsFailed(), c.state == Ending::Failed);
        // Value() is asked of a temporary copy, so the const row stays untouched.
        EXPECT_EQ(Outcome<std::string>(c.outcome).Value().has_value(), c.state == Ending::Done);
    }
    EXPECT_EQ(*Outcome<std::string>::Done("bytes"), "bytes");
}

TEST(Outcome, AMoveOnlyValueIsHandedOnWithoutACopy) {
    auto outcome = Outcome<std::unique_ptr<int>>::Done(std::make_unique<int>(7));
    // The address is noted before the move; meeting it again afterwards shows that the same int
    // changed hands.
    const int* held = outcome->get();
    std::optional<std::unique_ptr<int>> value = std::move(outcome).Value();
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->get(), held);
}

TEST(Outcome, AnEndIsPassedOnToAnOutcomeOfAnotherType) {
    // A failed outcome has no string to convert, so only its ending and reason cross over.
    const auto failed = Outcome<int>::EndedAs(Outcome<std::string>::Failed("no disk"));
    EXPECT_TRUE(failed.IsFailed());
    EXPECT_EQ(failed.Reason(), "no disk");
    EXPECT_TRUE(Outcome<>::EndedAs(Outcome<int>::Cancelled()).IsCancelled());
    EXPECT_TRUE(Outcome<>::EndedAs(Outcome<int>::Refused("busy")).IsRefused());
}

TEST(Outcome, OneOfNothingTellsOnlyHowItEnded) {
    // With no value to hold, truth rests on the ending alone.
    EXPECT_TRUE(Outcome<>::Done());
    EXPECT_FALSE(Outcome<>::Cancelled());
    EXPECT_EQ(Outcome<>::Failed("why").Reason(), "why");
    EXPECT_EQ(Outcome<>::Refused("busy").State(), Ending::Refused);
}

} // namespace
