/*
 * Checks how a country's setters and its add and sub methods correct what they are given before
 * storing it. Most of the rules stand in one table, where a case prepares a fresh country, makes
 * one change and reads one field back. The tests after the table cover what the constructor sets,
 * the cut of long names and what a change of group leaves alone.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// One row of the table: arrange writes raw fields to set the start, act calls the accessor under
// test, and read fetches the field. Reading as double lets one type serve every field; 32-bit
// integers fit in it exactly, so the comparison can be exact.
struct AccessorCase {
    const char* what;
    std::function<void(Country&)> arrange;
    std::function<void(Country&)> act;
    std::function<double(const Country&)> read;
    double expected;
};

// GoogleTest finds this by its name and argument types and prints the case's text where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const AccessorCase& c, std::ostream* os) {
    *os << c.what;
}

// "money: 2.9 on -2 gives 1" is named money_2_9_on_2_gives_1.
std::string test_name(const ::testing::TestParamInfo<AccessorCase>& info) {
    // GoogleTest accepts only letters, digits and underscores here and wants each name once in the
    // suite. A run of other characters becomes one underscore, so signs and points are lost: two
    // cases that differ only in those would collide.
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        // The cast matters because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name;
}

class AccessorTest : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(AccessorTest, StoresTheCorrectedResult) {
    TinyWorld tiny;
    Country& c = tiny.add("Testland", 0);
    GetParam().arrange(c);
    GetParam().act(c);
    EXPECT_EQ(GetParam().read(c), GetParam().expected) << GetParam().what;
}

const auto none = [](Country&) {};

// The counters victory and civ_killed end at 0 once past 32767: 32760 + 10 is 32770, negative in
// 16 bits, and negatives become 0. The 66736 given to pnb loses 65536 and leaves 1200. Armies stop
// at the 32-bit maximum, but money wraps there. Money drops its fraction, and a result of 0 is
// stored as 1: 5 less -3.7 is 8.7 and gives 8, while -2 plus 2.9 is 0.9 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Bounds, AccessorTest,
    ::testing::Values(
        AccessorCase{"victory wraps past 32767 to 0", [](Country& c) { c.victory = 32767; },
                     [](Country& c) { c.add_victory(1); },
                     [](const Country& c) { return c.victory; }, 0},
        AccessorCase{"victory never negative", [](Country& c) { c.victory = 3; },
                     [](Country& c) { c.sub_victory(5); },
                     [](const Country& c) { return c.victory; }, 0},
        AccessorCase{"civ_killed wraps", [](Country& c) { c.civ_killed = 32760; },
                     [](Country& c) { c.add_civ_killed(10); },
                     [](const Country& c) { return c.civ_killed; }, 0},
        AccessorCase{"pnb cut to 16 bits then kept", none,
                     [](Country& c) { c.set_pnb(65536 + 1200); },
                     [](const Country& c) { return c.pnb; }, 1200},
        AccessorCase{"defeat counts up", [](Country& c) { c.defeat = 2; },
                     [](Country& c) { c.add_defeat(1); }, [](const Country& c) { return c.defeat; },
                     3},
        AccessorCase{"army floored at 0", [](Country& c) { c.tank = 4; },
                     [](Country& c) { c.sub_tank(10); }, [](const Country& c) { return c.tank; },
                     0},
        AccessorCase{"army saturates instead of wrapping",
                     [](Country& c) { c.infantry = std::numeric_limits<int32_t>::max() - 1; },
                     [](Country& c) { c.add_infantry(10); },
                     [](const Country& c) { return c.infantry; },
                     double(std::numeric_limits<int32_t>::max())},
        AccessorCase{"enemy infantry takes a wide amount", none,
                     [](Country& c) { c.set_ennemy_infantry(int64_t(1) << 40); },
                     [](const Country& c) { return c.ennemy_infantry; },
                     double(std::numeric_limits<int32_t>::max())},
        AccessorCase{"money: 2.9 on -2 gives 1", [](Country& c) { c.money = -2; },
                     [](Country& c) { c.add_money(2.9f); },
                     [](const Country& c) { return c.money; }, 1},
        AccessorCase{"money: -3.7 from 5 gives 8", [](Country& c) { c.money = 5; },
                     [](Country& c) { c.sub_money(-3.7f); },
                     [](const Country& c) { return c.money; }, 8},
        AccessorCase{"money: set 0.4 gives 1", none, [](Country& c) { c.set_money(0.4f); },
                     [](const Country& c) { return c.money; }, 1},
        AccessorCase{"money: set -0.9 gives 1", none, [](Country& c) { c.set_money(-0.9f); },
                     [](const Country& c) { return c.money; }, 1},
        AccessorCase{"money may be negative", [](Country& c) { c.money = 10; },
                     [](Country& c) { c.sub_money(25.0f); },
                     [](const Country& c) { return c.money; }, -15},
        AccessorCase{"money wraps in 32 bits",
                     [](Country& c) { c.money = std::numeric_limits<int32_t>::max(); },
                     [](Country& c) { c.add_money(1.0f); },
                     [](const Country& c) { return c.money; },
                     double(std::numeric_limits<int32_t>::min())},
        AccessorCase{"tax set 0.5 gives 1", none, [](Country& c) { c.set_tax(0.5); },
                     [](const Country& c) { return c.tax; }, 1},
        AccessorCase{"tax add 250 gives 100", none, [](Country& c) { c.add_tax(250); },
                     [](const Country& c) { return c.tax; }, 100},
        AccessorCase{"birth rate set 0 gives 1", none, [](Country& c) { c.set_birth_rate(0); },
                     [](const Country& c) { return c.birth_rate; }, 1},
        AccessorCase{"birth rate has no upper bound", none,
                     [](Country& c) { c.set_birth_rate(7.5); },
                     [](const Country& c) { return c.birth_rate; }, 7.5},
        AccessorCase{"moral 25 stays exactly", none, [](Country& c) { c.set_moral(25); },
                     [](const Country& c) { return c.moral; }, 25},
        AccessorCase{"moral sub 1000 gives 25", none, [](Country& c) { c.sub_moral(1000); },
                     [](const Country& c) { return c.moral; }, 25},
        AccessorCase{"industry capped at 100", none, [](Country& c) { c.add_industry(0.5); },
                     [](const Country& c) { return c.industry; }, 100},
        AccessorCase{"agriculture floor 25", none, [](Country& c) { c.set_agriculture(10); },
                     [](const Country& c) { return c.agriculture; }, 25},
        AccessorCase{"tech add -200 gives 5", none, [](Country& c) { c.add_tech_level(-200); },
                     [](const Country& c) { return c.tech_level; }, 5},
        AccessorCase{"population sub 10 from 4 leaves 0", [](Country& c) { c.population = 4; },
                     [](Country& c) { c.sub_population(10); },
                     [](const Country& c) { return double(c.population); }, 0},
        AccessorCase{"population add", [](Country& c) { c.population = 4; },
                     [](Country& c) { c.add_population(10); },
                     [](const Country& c) { return double(c.population); }, 14}),
    test_name);

TEST(CountryTest, ConstructorLeavesAnEmptyZoneAndCopiesTheNameAsText) {
    TinyWorld tiny;
    // The percent signs would be eaten or read stray arguments if the name were ever used as a
    // format string.
    Country& c = tiny.world.add_country("100%s %d", 2, 1);
    EXPECT_EQ(c.name, "100%s %d");
    // The box starts inside out, left beyond right and top beyond bottom, so it covers no point.
    // Growing it by minimum and maximum makes the first point set all four sides.
    EXPECT_EQ(c.zone.left, 1159);
    EXPECT_EQ(c.zone.top, 739);
    EXPECT_EQ(c.zone.right, 0);
    EXPECT_EQ(c.zone.bottom, 0);
    EXPECT_EQ(c.attacker_group, 1);
    EXPECT_EQ(c.origin_group, 1);
    EXPECT_EQ(c.unrest_delay, 150);
    EXPECT_EQ(c.money, 1);
}

TEST(CountryTest, LongNamesAreCutAt255Bytes) {
    TinyWorld tiny;
    // The text is plain ASCII, so bytes and characters agree here.
    Country& c = tiny.world.add_country(std::string(400, 'x'), 2, 1);
    EXPECT_EQ(c.name.size(), 255u);
}

TEST(CountryTest, SetGroupLeavesOccupationForTheNextBattleDay) {
    TinyWorld tiny;
    Country& c = tiny.add("Testland", 1);
    // Only the group moves. The country now differs from its origin group, 2 against 1, yet
    // occupied stays 0: set_group must not work it out on the spot.
    c.set_group(2);
    EXPECT_EQ(c.group, 2);
    EXPECT_EQ(c.origin_group, 1);
    EXPECT_EQ(c.occupied, 0);
}

}  // namespace
}  // namespace kestrova
