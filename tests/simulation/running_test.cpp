#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulation/running.h"
#include "support/tiny_world.h"
#include "world/default_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(RunningTest, FirstPulseStepsThenEveryFifth) {
    TinyWorld tiny;
    tiny.add("A", TinyWorld::calm);
    Running clock(tiny.world.countries, tiny.world.today);
    std::vector<int> step_pulses;
    for (int pulse = 1; pulse <= 11; ++pulse) {
        const int32_t before = tiny.world.today.day_count;
        clock.Pulse();
        if (tiny.world.today.day_count != before) step_pulses.push_back(pulse);
    }
    EXPECT_EQ(step_pulses, (std::vector<int>{1, 6, 11}));
    EXPECT_EQ(tiny.services.count_posts(four_cc("dwif")), 3);
}

TEST(RunningTest, PausedClockDoesNotCount) {
    TinyWorld tiny;
    tiny.world.today.paused = 1;
    tiny.world.today.pulse_countdown = 3;
    Running clock(tiny.world.countries, tiny.world.today);
    clock.Pulse();
    EXPECT_EQ(tiny.world.today.pulse_countdown, 3);
    EXPECT_EQ(tiny.world.today.day_count, 1);
}

TEST(RunningTest, AStepOfThreeDaysRunsEachCountryThreeTimes) {
    TinyWorld tiny;
    Country& a = tiny.add("A", TinyWorld::calm);
    Country& b = tiny.add("B", TinyWorld::calm);
    a.industry = b.industry = 50;
    tiny.world.today.extra_days_per_step = 2;
    Running clock(tiny.world.countries, tiny.world.today);
    clock.Pulse();
    EXPECT_EQ(tiny.world.today.day_count, 4);
    EXPECT_DOUBLE_EQ(a.industry, 50.06);
    EXPECT_DOUBLE_EQ(b.industry, 50.06);
    EXPECT_EQ(tiny.world.today.pulse_countdown, 4);
}

TEST(RunningTest, AnEndedGameStopsTheRestOfTheStep) {
    TinyWorld tiny;
    Country& a = tiny.add("A", TinyWorld::hawk);
    tiny.add("B", TinyWorld::hawk);
    Country& c = tiny.add("C", TinyWorld::dove);
    c.infantry = 0;
    a.infantry = 100000;
    tiny.world.groups[TinyWorld::hawk]->player = 1;
    tiny.world.groups[TinyWorld::dove]->player = 1;
    a.send_troops(&c, Army{100000, 0, 0, 0, 0, 0});
    tiny.world.today.extra_days_per_step = 9;
    Running clock(tiny.world.countries, tiny.world.today);
    clock.step();
    // Two days of travel: delivered and fought on the first day of the step,
    // which then ends with the world in hawk's hands.
    EXPECT_EQ(c.group, TinyWorld::hawk);
    EXPECT_EQ(tiny.services.alerts.size(), 1u);
    EXPECT_EQ(tiny.world.today.day_count, 2);
    EXPECT_EQ(tiny.world.today.paused, 1);
}

// The clock drains the mailbox where each day ends: what was written while it
// stood keeps its own date and comes first; the step leaves the mailbox empty
// and every entry in the game's log once.
TEST(RunningTest, EachDaysEndDrainsTheMailboxIntoTheChronicle) {
    TinyWorld tiny;
    Country& a = tiny.add("A", TinyWorld::hawk);
    Country& c = tiny.add("C", TinyWorld::dove);
    tiny.add("D", TinyWorld::dove);
    a.infantry = 100000;
    day& today = tiny.world.today;
    today.add_history("Waiting since the first day");
    a.send_troops(&c, Army{1000, 0, 0, 0, 0, 0});
    today.extra_days_per_step = 4;
    Running clock(tiny.world.countries, today);
    clock.step();
    EXPECT_EQ(today.history, day::history_empty);
    const Chronicle& log = today.chronicle;
    std::vector<std::string> texts;
    for (size_t i = 0; i < log.size(); ++i)
        if (!log.text(i).empty()) texts.emplace_back(log.text(i));
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "A sending troops to C");
    EXPECT_EQ(texts[1], "The day it all started...");
    EXPECT_EQ(texts[2], "Waiting since the first day");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Waiting since the first day"), 1);
    // Written on the first day, before the clock ran.
    EXPECT_EQ(log.entry(1).event.day_of_month, 1);
    EXPECT_EQ(log.entry(2).event.day_of_month, 1);
    EXPECT_GT(log.entry(log.size() - 1).event.day_of_month, 1);
}

// Populations worked out one month at a time: the growth is
// trunc(population x moral / 100 x birth rate), cut to 32 bits, over 1800.
TEST(WarpTest, GrowsOnceAMonth) {
    TinyWorld tiny;
    Country& a = tiny.add("A", TinyWorld::calm);
    Country& b = tiny.add("B", TinyWorld::calm);
    a.population = 1000000;
    a.moral = 80;
    a.birth_rate = 1.5;
    b.population = 4000000000;  // 6 x 10^9 a month: only its part past 2^32 counts
    b.moral = 100;
    b.birth_rate = 1.5;
    a.last_month = b.last_month = 0;  // the first day grows, as for the default world
    day& today = tiny.world.today;

    warp_day(tiny.world.countries, today);
    EXPECT_EQ(a.population, 1000666u);
    EXPECT_EQ(b.population, 4000947240u);
    for (int n = 1; n < 365; ++n) warp_day(tiny.world.countries, today);
    EXPECT_EQ(date_text(today), "January 1, 1971");
    EXPECT_EQ(a.population, 1008024u);
    EXPECT_EQ(b.population, 4011419120u);
    for (int n = 365; n < warp_days; ++n) warp_day(tiny.world.countries, today);
    EXPECT_EQ(a.population, 2154050u);
    EXPECT_EQ(b.population, 5728862145u);
}

TEST(WarpTest, AgesTheDefaultWorldByNinetySixYearsOfGrowthOnly) {
    World world;
    build_default_world(world);
    std::vector<int32_t> armies;
    for (int i = 2; i <= 158; ++i) armies.push_back(world.countries[size_t(i)]->infantry);
    warp(world.countries, world.today);
    EXPECT_EQ(date_text(world.today), "January 1, 2066");
    EXPECT_EQ(world.countries[2]->population, 91302326u);     // Portugal, from 32807000
    EXPECT_EQ(world.countries[23]->population, 2462449414u);  // China, from 830000000
    for (int i = 2; i <= 158; ++i) {
        const Country& c = *world.countries[size_t(i)];
        EXPECT_EQ(c.infantry, armies[size_t(i - 2)]) << c.name;
        EXPECT_EQ(c.money, 1) << c.name;
        EXPECT_EQ(c.last_month, 12) << c.name;
    }
    EXPECT_EQ(world.today.history, "The day it all started...");
}

}  // namespace
}  // namespace kestrova
