#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_NEAR(a.industry, 50.06, 1e-9);
    EXPECT_NEAR(b.industry, 50.06, 1e-9);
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
    a.send_troops(&c, 100000, 0, 0, 0, 0, 0);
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

TEST(WarpTest, AgesTheDefaultWorldByNinetySixYearsOfGrowthOnly) {
    World world;
    build_default_world(world);
    std::vector<uint64_t> expected;
    std::vector<int32_t> armies;
    for (int i = 2; i <= 158; ++i) {
        const Country& c = *world.countries[size_t(i)];
        uint64_t p = c.population;
        for (int m = 0; m < 1152; ++m) {
            const auto product = uint64_t(double(p) * (c.moral / 100 * c.birth_rate));
            p += uint32_t(product) / 1800;
        }
        expected.push_back(p);
        armies.push_back(c.infantry);
    }
    warp(world.countries, world.today);
    EXPECT_EQ(date_text(world.today), "January 1, 2066");
    for (int i = 2; i <= 158; ++i) {
        const Country& c = *world.countries[size_t(i)];
        EXPECT_EQ(c.population, expected[size_t(i - 2)]) << c.name;
        EXPECT_EQ(c.infantry, armies[size_t(i - 2)]) << c.name;
        EXPECT_EQ(c.money, 1) << c.name;
        EXPECT_EQ(c.last_month, 12) << c.name;
    }
    EXPECT_EQ(world.today.history, "The day it all started...");
}

}  // namespace
}  // namespace kestrova
