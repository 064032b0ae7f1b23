/*
 * Checks what one call of day_passed does to a single country: the monthly step, recovery, unrest,
 * resistance under occupation, famine and the clearing of old attackers. Each test sets the
 * country's fields just short of a limit or a change, lets one or more days pass and reads the
 * fields again. The calendar does not move by itself here, so repeated calls fall on the same
 * date.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(DailyTickTest, MonthlyStepRunsOnceOnTheFirstDayOfAMonth) {
    TinyWorld tiny;
    Country& c = tiny.add("Testland", TinyWorld::calm);
    tiny.world.today.month = 4;
    // The monthly step runs when last_month differs from the current month and then records that
    // month. This is why the second day leaves the moral of 90 alone.
    c.last_month = 3;
    c.moral = 100;
    c.tax = 10;
    tiny.services.draws = {858993458, 858993458};  // the normal climate: no weather damage
    c.day_passed();
    EXPECT_EQ(c.last_month, 4);
    EXPECT_DOUBLE_EQ(c.moral, 80);  // the month recomputed it
    c.moral = 90;
    c.day_passed();
    EXPECT_DOUBLE_EQ(c.moral, 90);
}

TEST(DailyTickTest, RecoveryIsBounded) {
    TinyWorld tiny;
    Country& c = tiny.add("Testland", TinyWorld::calm);
    // A gain of 0.02, as industry shows, would lead to 100.01, so the value has to stop at 100.
    c.agriculture = 99.99;
    c.industry = 50;
    c.day_passed();
    EXPECT_DOUBLE_EQ(c.agriculture, 100);
    EXPECT_DOUBLE_EQ(c.industry, 50.02);
}

TEST(DailyTickTest, UnrestDelayCountsDownToZero) {
    TinyWorld tiny;
    Country& c = tiny.add("Testland", TinyWorld::calm);
    c.unrest_delay = 2;
    c.day_passed();
    EXPECT_EQ(c.unrest_delay, 1);
    c.day_passed();
    // The third day finds the delay at 0 already and must not take it below.
    c.day_passed();
    EXPECT_EQ(c.unrest_delay, 0);
}

struct ResistanceCase {
    const char* name;
    double resistance;
    double agriculture;
    float propaganda;
    double expected;
};

void PrintTo(const ResistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class ResistanceTest : public ::testing::TestWithParam<ResistanceCase> {};

TEST_P(ResistanceTest, GrowsDaily) {
    TinyWorld tiny;
    Country& c = tiny.add("Occupied", TinyWorld::hawk);
    tiny.add("Occupier", TinyWorld::dove);
    // Set on the ideology the country had before its occupation, not on the occupier's: set_group
    // moves it to Dove only afterwards.
    tiny.world.politics[TinyWorld::hawk]->propaganda = GetParam().propaganda;
    c.set_group(TinyWorld::dove);
    c.occupied = 1;
    c.resistance = GetParam().resistance;
    c.agriculture = GetParam().agriculture;
    c.day_passed();
    EXPECT_DOUBLE_EQ(c.resistance, GetParam().expected);
    EXPECT_EQ(c.resistance_days, 1);
}

// The limit of 15 applies before propaganda, which can lift the result above it: 14.98 grows to
// the cap, and 20 percent more gives 18. In the last case 5 becomes 5.05, and 10 percent more
// gives 5.555. Without propaganda a resistance of 10 in a well-fed country loses 0.01.
INSTANTIATE_TEST_SUITE_P(Cases, ResistanceTest,
                         ::testing::Values(ResistanceCase{"from_nothing", 0, 50, 0, 0.15},
                                           ResistanceCase{"capped_then_propaganda", 14.98, 20, 20,
                                                          18},
                                           ResistanceCase{"well_fed_wanes", 10, 80, 0, 9.99},
                                           ResistanceCase{"propaganda_feeds_it", 5, 80, 10, 5.555}),
                         [](const ::testing::TestParamInfo<ResistanceCase>& info) {
                             // gtest accepts only letters, digits and underscores here, and each
                             // name must be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST(DailyTickTest, ResistanceStrikesOnThe51stOccupiedDay) {
    TinyWorld tiny;
    Country& c = tiny.add("Occupied", TinyWorld::hawk, 100, 100, 1000000);
    tiny.add("Occupier", TinyWorld::dove);
    c.set_group(TinyWorld::dove);
    c.occupied = 1;
    c.resistance = 10;
    c.resistance_days = 50;
    c.agriculture = 100;
    c.day_passed();
    // r = 10 - 0.01 that day: 100 x 9.99 = 999 fighters (the battle then runs tomorrow).
    EXPECT_EQ(c.war, 1);
    EXPECT_EQ(c.ennemy_infantry, 999);
    EXPECT_EQ(c.attacker[0], &c);
    EXPECT_EQ(c.resistance_days, 0);
    EXPECT_EQ(c.population, 1000000u - 999u);
    EXPECT_TRUE(tiny.history_has("Occupied attacked by resistance!"));
}

TEST(DailyTickTest, NoUprisingDuringABattle) {
    TinyWorld tiny;
    Country& c = tiny.add("Occupied", TinyWorld::hawk);
    Country& other = tiny.add("Occupier", TinyWorld::dove);
    c.set_group(TinyWorld::dove);
    c.occupied = 1;
    c.resistance_days = 50;
    c.war = 1;
    c.infantry = 100000;
    c.ennemy_infantry = 50000;
    c.attacker[0] = &other;
    c.day_passed();
    // The count goes on during the battle and is not reset, unlike on the day of an uprising.
    EXPECT_EQ(c.resistance_days, 51);
    EXPECT_NE(c.attacker[0], &c);
}

struct StarvationCase {
    const char* name;
    uint64_t population;
    uint64_t left;
};

void PrintTo(const StarvationCase& c, std::ostream* os) {
    *os << c.name;
}

class StarvationTest : public ::testing::TestWithParam<StarvationCase> {};

TEST_P(StarvationTest, KillsAtLeastTwoADay) {
    TinyWorld tiny;
    Country& c = tiny.add("Hungry", TinyWorld::calm);
    c.population = GetParam().population;
    c.agriculture = 30;
    c.day_passed();
    EXPECT_EQ(c.population, GetParam().left);
}

// One in 100000 dies, but at least two: 150000 people would give 1, so 2 are taken. The population
// is unsigned, so taking 2 from 1 would wrap to a huge number, and it has to stop at 0.
INSTANTIATE_TEST_SUITE_P(Cases, StarvationTest,
                         ::testing::Values(StarvationCase{"at_least_two", 150000, 149998},
                                           StarvationCase{"one_in_100000", 1000000, 999990},
                                           StarvationCase{"never_below_zero", 1, 0}),
                         [](const ::testing::TestParamInfo<StarvationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DailyTickTest, StarvationCountsCiviliansIn16Bits) {
    TinyWorld tiny;
    Country& c = tiny.add("Hungry", TinyWorld::calm);
    c.population = 1000000;
    c.agriculture = 30;
    // Ten die that day, and 32760 + 10 = 32770 is past 32767, the largest signed 16-bit value. The
    // count then reads 0, while the deaths themselves still happen.
    c.civ_killed = 32760;
    c.day_passed();
    EXPECT_EQ(c.civ_killed, 0);
}

TEST(DailyTickTest, APeacefulDayEmptiesTheAttackerList) {
    TinyWorld tiny;
    Country& c = tiny.add("Calm", TinyWorld::calm);
    Country& friendly = tiny.add("Friend", TinyWorld::calm);
    // war is not set, so this attacker is a leftover that the day has to remove.
    c.attacker[0] = &friendly;
    c.day_passed();
    EXPECT_EQ(c.attacker[0], nullptr);
}

}  // namespace
}  // namespace kestrova
