/*
 * Checks how text typed into a slider's box becomes the value it commits, and whether a beep goes
 * with it. A table of cases runs through one parameterised test, and a second test covers numbers
 * too large to commit at all.
 */
#include "widgets/ZbsliderInput.h"

#include <gtest/gtest.h>

using namespace zbslider;

namespace {

struct TypedCase {
    const char* text;
    int16_t min;
    int16_t max;
    int16_t value;
    bool beep;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << '"' << c.text << "\" in " << c.min << ".." << c.max; }

class TypedValueCommit : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedValueCommit, GivesTheClampedRoundedValue) {
    const TypedCase& c = GetParam();
    const auto typed = CommittedValue(c.text, c.min, c.max);
    // Stops here when nothing was committed, since the lines below dereference the result.
    ASSERT_TRUE(typed) << c.text;
    EXPECT_EQ(typed->value, c.value) << c.text;
    EXPECT_EQ(typed->beep, c.beep) << c.text;
}

// The beep marks a 16-bit number outside the range: 900 becomes 800 with a beep, while 40000
// becomes 800 silently. Text without a number counts as 0, so "abc" beeps only where 0 is out of
// range. Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
INSTANTIATE_TEST_SUITE_P(Cases, TypedValueCommit,
                         testing::Values(TypedCase{"100", 10, 800, 100, false}, TypedCase{" 100 ", 10, 800, 100, false},
                                         TypedCase{"5", 10, 800, 10, true}, TypedCase{"900", 10, 800, 800, true},
                                         TypedCase{"abc", 10, 800, 10, true}, TypedCase{"abc", 0, 800, 0, false},
                                         TypedCase{"40000", 10, 800, 800, false},
                                         TypedCase{"-40000", 10, 800, 10, false},
                                         TypedCase{"32767.5", 10, 800, 800, false},
                                         TypedCase{"-32768.5", -32768, 800, -32768, false},
                                         TypedCase{"12.5", 0, 800, 12, false}, TypedCase{"13.5", 0, 800, 14, false},
                                         TypedCase{"-5", -10, 10, -5, false}, TypedCase{"1 2", 0, 800, 12, false},
                                         TypedCase{"7px", 0, 800, 7, false}, TypedCase{"2e2", 0, 800, 200, false},
                                         TypedCase{"&H10", 0, 800, 16, false}, TypedCase{"&HFFFF", -10, 800, -1, false},
                                         TypedCase{"1e-400", 0, 800, 0, false}, TypedCase{"", 0, 800, 0, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TypedValue, ANumberBeyondEveryRangeCommitsNothing) {
    // Unlike 40000, which is clamped, these give an empty result.
    EXPECT_FALSE(CommittedValue("1e400", 0, 800));
    EXPECT_FALSE(CommittedValue("&H1FFFFFFFF", 0, 800));
}

} // namespace
