/*
 * Builds small worlds by hand and checks two lookups over them: which country of a group has the
 * most people, and which group a given player leads. Both answer with an optional index, so
 * finding nothing is a result of its own and can't be mistaken for index 0.
 */
#include "world/country_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

struct Holding {
    uint8_t group;
    uint32_t population;
};

struct PopulousCase {
    const char* what;
    std::vector<Holding> countries;  // from index 2 on
    uint8_t group;
    std::optional<uint8_t> expected;
};

TEST(MostPopulousCountryTest, PicksTheGroupsLargestCountry) {
    // A country's index is its place in the list plus 2: in the first case the 9000 people stand
    // second, so 3 is expected. Of two equals the lower index wins.
    const PopulousCase cases[] = {
        {"the largest of three", {{1, 500}, {1, 9000}, {1, 700}}, 1, 3},
        {"a larger country of another group does not count",
         {{1, 500}, {2, 90000}, {1, 700}},
         1,
         4},
        {"the first of two equals", {{2, 10}, {1, 800}, {1, 800}}, 1, 3},
        {"the only one", {{0, 5}, {2, 6}}, 2, 3},
        {"a group without a country", {{0, 5}, {1, 6}}, 2, std::nullopt},
        {"the last index of the range", {{1, 1}, {1, 2}, {1, 3}}, 1, 4},
    };
    for (const PopulousCase& c : cases) {
        TinyWorld tiny;
        for (const Holding& h : c.countries) tiny.add("Land", h.group, 100, 100, h.population);
        EXPECT_EQ(most_populous_country(tiny.world, c.group), c.expected) << c.what;
    }
}

TEST(MostPopulousCountryTest, CountsPeopleBeyondThirtyTwoBits) {
    TinyWorld tiny;
    tiny.add("Small", 1, 100, 100, 4000000000u);
    // Cut to 32 bits, 5000000000 would read as 705032704 and lose to Small's 4000000000.
    Country& big = tiny.add("Big", 1);
    big.set_whole_population(5000000000ull);
    EXPECT_EQ(most_populous_country(tiny.world, 1), big.id);
}

TEST(MostPopulousCountryTest, SkipsEmptyEntriesOfTheRange) {
    TinyWorld tiny;
    tiny.add("A", 1, 100, 100, 50);
    tiny.add("B", 1, 100, 100, 70);
    // B at index 3 is the larger one. With its slot emptied the range still spans it, so the
    // search must step over a null entry to answer 2.
    tiny.world.countries[3].reset();
    EXPECT_EQ(most_populous_country(tiny.world, 1), 2);
}

TEST(GroupLedByTest, FindsThePlayersGroupWithinTheRangeInUse) {
    TinyWorld tiny;
    day& today = tiny.world.today;
    EXPECT_EQ(group_led_by(tiny.world, 1), std::nullopt);
    tiny.world.groups[2]->player = 1;
    tiny.world.groups[1]->player = 2;
    EXPECT_EQ(group_led_by(tiny.world, 1), 2);
    EXPECT_EQ(group_led_by(tiny.world, 2), 1);
    EXPECT_EQ(group_led_by(tiny.world, 3), std::nullopt);
    // A group beyond the range in use leads nothing.
    today.last_group = 1;
    EXPECT_EQ(group_led_by(tiny.world, 1), std::nullopt);
}

}  // namespace
}  // namespace kestrova
