/*
 * Checks the sort keys of colour names and the lists ordered by them. The list test reads the
 * shared colour table, so its expected sizes follow from that table and are not fixed numbers.
 */
#include "grid/model/ColorNameOrder.h"

#include "core/model/clsColorLookup.h"

#include <gtest/gtest.h>
#include <set>

using namespace colornameorder;

namespace {

TEST(ColorNameOrderTest, KeysAreTheNameOrTheComponentsCountedDown) {
    struct Case {
        std::string name;
        int16_t order;
        std::string key;
    };
    // Each component is written as 255 minus its value in three digits, so an ascending sort puts
    // strong components first. Orange has green 165, which gives 090; ByGreen puts that first,
    // then blue 255, then red 000.
    const Case cases[] = {
        {"red", ByName, "red"},          {"red", ByRed, "000255255"},    {"red", ByGreen, "255255000"},
        {"red", ByBlue, "255255000"},    {"teal", ByRed, "255127127"},   {"teal", ByGreen, "127127255"},
        {"teal", ByBlue, "127127255"},   {"orange", ByRed, "000090255"}, {"orange", ByGreen, "090255000"},
        {"orange", ByBlue, "255090000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorNameKey(c.name, c.order), c.key) << c.name << " " << c.order;
}

TEST(ColorNameOrderTest, ColourOrdersRunFromWhiteToBlackWithOneNamePerColour) {
    const std::vector<std::string>& names = modMain::SharedColorLookup().ColorNames();
    std::set<int32_t> distinct;
    for (const std::string& name : names)
        distinct.insert(modMain::SharedColorLookup().NameToRGB(name));
    // Without shared colours the size checks below could not show that duplicates are dropped, so
    // the test stops here.
    ASSERT_LT(distinct.size(), names.size()); // some names share a colour

    // The order by name keeps all names, even those that share a colour.
    EXPECT_EQ(FillColorNames(ByName), names);
    for (int16_t order : {ByRed, ByGreen, ByBlue}) {
        const std::vector<std::string> listed = FillColorNames(order);
        EXPECT_EQ(listed.size(), distinct.size()) << order;
        // White counts down to all zeros and black to 255 three times, so they are the two ends in
        // each colour order.
        EXPECT_EQ(listed.front(), "white") << order;
        EXPECT_EQ(listed.back(), "black") << order;
    }
    const std::vector<std::string> byRed = FillColorNames(ByRed);
    EXPECT_EQ(std::count(byRed.begin(), byRed.end(), "magenta") + std::count(byRed.begin(), byRed.end(), "fuchsia"),
              1); // the later name of the two stays
    EXPECT_NE(std::find(byRed.begin(), byRed.end(), "magenta"), byRed.end());
}

} // namespace
