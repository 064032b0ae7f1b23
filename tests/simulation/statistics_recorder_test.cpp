/*
 * Tests how a month's figures are summed for each group and when they are stored. The first test
 * fills groups and countries by hand, logs events with add_event and hands it all to month_figures
 * in one call. The fixture tests let Running step the days instead and read the finished rows from
 * today.statistics. Events count towards the month still open, so the order of add_event and the
 * steps decides which row they land in.
 */
#include "simulation/statistics_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "simulation/running.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// The result points into row.groups, so row has to outlive it. A group without a row gives null.
const GroupStanding* standing(const MonthFigures& row, uint8_t group) {
    for (const GroupStanding& g : row.groups)
        if (g.group == group) return &g;
    return nullptr;
}

// Which field holds which side matters: the tests below credit a conquest to other_group, a battle
// to both sides and a revolution to group.
Event event_of(EventKind kind, uint8_t group, uint8_t other_group) {
    Event e;
    e.kind = kind;
    e.group = group;
    e.other_group = other_group;
    return e;
}

// Every figure of a known month, summed by hand.
TEST(StatisticsRecorderTest, AMonthsFiguresAreTheSumsOfEachGroupsCountries) {
    TinyWorld tiny;
    World& world = tiny.world;
    day& today = world.today;
    // Gone is dead and will hold no country, so it must get no row. Beaten is dead too but is
    // given a country below, which is enough to earn one.
    world.add_group(0, "Gone", 3, {}, TinyWorld::calm, "").alive = 0;
    world.add_group(0, "Beaten", 4, {}, TinyWorld::calm, "").alive = 0;
    world.add_group(0, "Out of range", 5, {}, TinyWorld::calm, "");
    // Ends the range in use at group 4, so group 5 is skipped although it was added alive and
    // holds a country.
    today.last_group = 4;
    today.month = 5;
    today.year = 2071;

    struct Holding {
        uint8_t group;
        uint32_t population;
        int32_t infantry, tank, marine, airforce, missile, nuke, dca, money;
        int16_t pnb;
        double tech;
    };
    const std::vector<Holding> holdings = {
        {TinyWorld::hawk, 1000000, 100, 2, 1, 3, 4, 0, 5, 500, 10, 50},
        {TinyWorld::hawk, 2500000, 300, 1, 0, 2, 1, 7, 0, -200, 20, 61.5},
        {TinyWorld::dove, 700000, 50, 0, 0, 0, 0, 0, 9, 40, 7, 80},
        {4, 10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 30},  // a dead group still holding a country
        {5, 99, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},   // a group beyond the range in use
    };
    // The two hawk countries make the sums worth checking: money 500 - 200 = 300, gnp 10 + 20 =
    // 30, and technology is averaged, (50 + 61.5) / 2 = 55.75.
    for (const Holding& h : holdings) {
        Country& c = tiny.add("C" + std::to_string(today.last_country + 1), h.group);
        c.population = h.population;
        c.infantry = h.infantry;
        c.tank = h.tank;
        c.marine = h.marine;
        c.airforce = h.airforce;
        c.missile = h.missile;
        c.nuke = h.nuke;
        c.dca = h.dca;
        c.money = h.money;
        c.pnb = h.pnb;
        c.tech_level = h.tech;
    }
    // The shares are copied from the groups, not worked out from the countries: these two add up
    // to 99.75, not 100. Both are exact in binary, so comparing with == is sound.
    world.groups[TinyWorld::hawk]->power_share = 62.5f;
    world.groups[TinyWorld::dove]->power_share = 37.25f;
    today.add_event(event_of(EventKind::conquered, TinyWorld::dove, TinyWorld::hawk), "");
    today.add_event(event_of(EventKind::attack, TinyWorld::hawk, TinyWorld::dove), "");
    today.add_event(event_of(EventKind::attack, TinyWorld::hawk, TinyWorld::dove), "");
    today.add_event(event_of(EventKind::revolution, TinyWorld::dove, no_index), "");

    const MonthFigures m = month_figures(world.countries, world.groups, today);
    EXPECT_EQ(m.year, 2071);
    EXPECT_EQ(m.month, 5);
    // Calm holds nothing but is alive; Gone is neither; Beaten holds one.
    ASSERT_EQ(m.groups.size(), 4u);
    EXPECT_EQ(m.groups[0].group, TinyWorld::calm);
    EXPECT_EQ(m.groups[1].group, TinyWorld::hawk);
    EXPECT_EQ(m.groups[2].group, TinyWorld::dove);
    EXPECT_EQ(m.groups[3].group, 4);

    // The whole row is compared, so a field left unset here is checked as well: a conquest wrongly
    // credited to the loser would fail on dove.
    GroupStanding hawk;
    hawk.group = TinyWorld::hawk;
    hawk.countries = 2;
    hawk.population = 3500000;
    hawk.power_share = 62.5f;
    hawk.army = Army{400, 3, 1, 5, 5, 7, 5};
    hawk.money = 300;
    hawk.gnp = 30;
    hawk.mean_tech = 55.75;
    hawk.conquests = 1;
    hawk.battles = 2;
    EXPECT_EQ(*standing(m, TinyWorld::hawk), hawk);

    GroupStanding dove;
    dove.group = TinyWorld::dove;
    dove.countries = 1;
    dove.population = 700000;
    dove.power_share = 37.25f;
    dove.army = Army{50, 0, 0, 0, 0, 0, 9};
    dove.money = 40;
    dove.gnp = 7;
    dove.mean_tech = 80;
    dove.battles = 2;
    dove.revolutions = 1;
    EXPECT_EQ(*standing(m, TinyWorld::dove), dove);

    // With no countries there is nothing to average, and mean_tech must still equal that of a
    // fresh GroupStanding.
    GroupStanding calm;
    calm.group = TinyWorld::calm;
    EXPECT_EQ(*standing(m, TinyWorld::calm), calm);

    const GroupStanding& beaten = *standing(m, 4);
    EXPECT_EQ(beaten.countries, 1);
    EXPECT_EQ(beaten.population, 10u);
    EXPECT_EQ(beaten.mean_tech, 30);
}

// Two human-led groups at peace: the rules change nothing but the figures
// of the day, so each row can be told apart by what the last day did.
class RecordingClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        tiny.add("A", TinyWorld::hawk).infantry = 3000;
        tiny.add("B", TinyWorld::dove).infantry = 1000;
        tiny.world.groups[TinyWorld::hawk]->player = 1;
        tiny.world.groups[TinyWorld::dove]->player = 1;
        // 29 January: the game's first month is three days short.
        tiny.world.today.day_of_month = 28;
    }
    // The rows after each of n one-day steps.
    std::vector<size_t> rows_after_steps(int n) {
        // The count is kept after every step, not only the last, so a test can name the exact day
        // on which a row appears.
        std::vector<size_t> rows;
        for (int i = 0; i < n; ++i) {
            clock.step();
            rows.push_back(tiny.world.today.statistics.monthly().size());
        }
        return rows;
    }

    TinyWorld tiny;
    // Has to stay below tiny: members are initialised in order of declaration, and this
    // initialiser reads tiny.world.
    Running clock{tiny.world.countries, tiny.world.today};
};

TEST_F(RecordingClockTest, EachMonthIsRecordedOnceAfterItsLastDaysPlay) {
    day& today = tiny.world.today;
    // The shares are the rules' own, worked out in the last day's play.
    tiny.world.groups[TinyWorld::hawk]->power_share = 0;
    // Logged before the first step, so it belongs to January and must be gone from February's row.
    today.add_event(event_of(EventKind::conquered, TinyWorld::dove, TinyWorld::hawk), "");

    const std::vector<size_t> january = rows_after_steps(3);  // 29, 30, 31 January
    EXPECT_EQ(january, (std::vector<size_t>{0, 0, 1}));
    // A copy, because hawk below refers into it and later steps add to the stored rows.
    const MonthFigures jan = today.statistics.monthly().back();
    EXPECT_EQ(jan.year, 1970);
    EXPECT_EQ(jan.month, 1);
    const GroupStanding& hawk = *standing(jan, TinyWorld::hawk);
    EXPECT_GT(hawk.power_share, 50.0f);
    EXPECT_EQ(hawk.power_share, tiny.world.groups[TinyWorld::hawk]->power_share);
    EXPECT_EQ(hawk.conquests, 1);
    EXPECT_EQ(hawk.army.infantry, 3000);
    // Storing the row empties the tally, so February starts counting from zero.
    EXPECT_TRUE(today.month_tally.empty());

    today.add_event(event_of(EventKind::revolution, TinyWorld::dove, no_index), "");
    // Index 0 is 1 February, so index 27 is the 28th, the last day of February 1970, and index 28
    // is 1 March, which must add no further row.
    const std::vector<size_t> february = rows_after_steps(29);  // 1 February to 1 March
    EXPECT_EQ(february.front(), 1u);
    EXPECT_EQ(february[26], 1u);  // 27 February
    EXPECT_EQ(february[27], 2u);  // 28 February
    EXPECT_EQ(february.back(), 2u);
    const MonthFigures& feb = today.statistics.monthly().back();
    EXPECT_EQ(feb.month, 2);
    EXPECT_EQ(standing(feb, TinyWorld::hawk)->conquests, 0);
    EXPECT_EQ(standing(feb, TinyWorld::dove)->revolutions, 1);
    // Two finished months do not yet make a yearly row.
    EXPECT_TRUE(today.statistics.yearly().empty());
}

TEST_F(RecordingClockTest, WithRecordingOffNothingIsKept) {
    day& today = tiny.world.today;
    today.recording = false;
    today.add_event(event_of(EventKind::conquered, TinyWorld::dove, TinyWorld::hawk), "");
    // Forty steps from 29 January pass two month ends, after 3 and after 31 steps, so a row would
    // have had two chances to appear.
    rows_after_steps(40);
    EXPECT_TRUE(today.statistics.empty());
    EXPECT_TRUE(today.month_tally.empty());
    EXPECT_EQ(today.chronicle.size(), 0u);
}

}  // namespace
}  // namespace kestrova
