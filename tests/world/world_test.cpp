/*
 * Dirties a small world, resets it, then checks both sides of the reset: the game's state must
 * equal a newly made one, while the program's services, paths and listener must survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tiny_world.h"
#include "world/world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(WorldTest, ResetStartsEveryPartOfTheGameAfresh) {
    TinyWorld tiny;
    tiny.add("Alpha", TinyWorld::hawk);
    World& world = tiny.world;
    day& today = world.today;
    for (int i = 0; i < 40; ++i) today.next();
    today.clock_settings() = ClockSettings{1, 5, 0, 2};
    today.pulse_countdown = 3;
    today.editing = 1;
    today.add_history("news");
    world.rng.seed(7);

    world.reset();

    // The yardstick is a day built directly, so a changed default needs no edit here; only the
    // start date and day count are spelled out.
    const day fresh(1970);
    EXPECT_EQ(date_text(today), "January 1, 1970");
    EXPECT_EQ(today.day_count, 1);
    EXPECT_TRUE(today.clock_settings() == fresh.clock_settings());
    EXPECT_TRUE(today.play_state() == fresh.play_state());
    EXPECT_TRUE(today.ranges() == fresh.ranges());
    EXPECT_EQ(today.history, fresh.history);
    // This holds only if a default GameRng starts from the same state each time.
    EXPECT_TRUE(world.rng.state() == GameRng().state());
    // Alpha, the first country added, took index 2.
    EXPECT_EQ(world.countries[2], nullptr);
    EXPECT_EQ(world.groups[1], nullptr);
    EXPECT_EQ(world.politics[0], nullptr);
}

TEST(WorldTest, ResetKeepsWhatBelongsToTheProgram) {
    TinyWorld tiny;
    day& today = tiny.world.today;
    today.fixed_app_path = "/data/kestrova";
    today.app_dir();
    std::vector<std::string> heard;
    today.on_history = [&](std::string_view e) { heard.emplace_back(e); };

    tiny.world.reset();

    EXPECT_EQ(today.services, &tiny.services);
    EXPECT_EQ(today.app_path, "/data/kestrova");
    EXPECT_EQ(today.fixed_app_path, "/data/kestrova");
    EXPECT_EQ(today.data_path("bump.tif"), "/data/kestrova/qvs/bump.tif");
    today.add_history("after");
    // The listener was set before the reset, so this also fails if the reset itself reports any
    // history.
    EXPECT_EQ(heard, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace kestrova
