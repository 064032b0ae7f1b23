#include "world/power_preview.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless_game.h"
#include "app/world_json.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

std::string dump(const World& world) {
    std::ostringstream out;
    write_world_json(out, world);
    return out.str();
}

TEST(PowerPreviewTest, SharesFollowEachCountrysArmyByOwner) {
    TinyWorld tiny;
    Country& a = tiny.add("Aland", TinyWorld::hawk);
    Country& b = tiny.add("Bria", TinyWorld::dove);
    Country& c = tiny.add("Cora", TinyWorld::dove);
    // 1000 infantry and 25 tanks give 3; 2000 infantry 3; no army 1.
    a.infantry = 1000;
    a.tank = 25;
    b.infantry = 2000;
    c.infantry = 0;
    const auto shares = preview_power_shares(tiny.world);
    EXPECT_NEAR(shares[TinyWorld::hawk], 300.0 / 7, 1e-4);
    EXPECT_NEAR(shares[TinyWorld::dove], 400.0 / 7, 1e-4);
    EXPECT_FLOAT_EQ(shares[TinyWorld::calm], 0.0f);
    // Nothing stored: the countries keep the power the rules gave them.
    EXPECT_EQ(a.power, 0);
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->power_share, 0.0f);
}

TEST(PowerPreviewTest, ACountryOutsideTheGroupRangeCountsForNobody) {
    TinyWorld tiny;
    tiny.add("Aland", TinyWorld::hawk).infantry = 3000;  // power 4
    tiny.add("Bria", TinyWorld::dove);                   // power 1
    tiny.world.today.last_group = TinyWorld::hawk;       // dove out of range
    const auto shares = preview_power_shares(tiny.world);
    EXPECT_FLOAT_EQ(shares[TinyWorld::hawk], 100.0f);
    EXPECT_FLOAT_EQ(shares[TinyWorld::dove], 0.0f);
}

// The default world at the start dialog: the preview leaves it byte for byte
// as it was, and its shares are the ones the rules store once every country
// has computed its power, that is at the first country's turn of day 2.
class DefaultWorldPreviewTest : public ::testing::Test {
protected:
    DefaultWorldPreviewTest() {
        game.warp();
        game.start();
    }
    HeadlessGame game;
};

TEST_F(DefaultWorldPreviewTest, WritesNothing) {
    const std::string before = dump(game.world);
    const auto shares = preview_power_shares(game.world);
    EXPECT_EQ(dump(game.world), before);
    float sum = 0;
    for (int g = game.world.today.first_group; g <= game.world.today.last_group; ++g)
        sum += shares[size_t(g)];
    EXPECT_NEAR(sum, 100.0f, 0.01f);
}

// Day 1's group sums meet every country but the first with no power yet
// (each computes its own after the first country's turn); day 2's take the
// day-1 figures, which come from the armies of the start, as the preview's do.
// The first country's figure is its own day-2 one: exact while its first day
// of play left its army as it was, which it does in the default world.
TEST_F(DefaultWorldPreviewTest, IsWhatTheRulesStoreOnTheSecondDay) {
    const World& world = game.world;
    const day& today = world.today;
    for (int g = today.first_group; g <= today.last_group; ++g)
        ASSERT_EQ(world.groups[size_t(g)]->power_share, 0.0f) << "no figure before day 1";
    const auto shares = preview_power_shares(world);
    const int32_t first_power = world.countries[today.first_country]->power_figure();

    game.play(1);
    int differing = 0;
    for (int g = today.first_group; g <= today.last_group; ++g)
        differing += world.groups[size_t(g)]->power_share != shares[size_t(g)] ? 1 : 0;
    EXPECT_GT(differing, 0) << "day 1 already has every country's power";

    game.play(1);
    ASSERT_EQ(world.countries[today.first_country]->power, first_power);
    for (int g = today.first_group; g <= today.last_group; ++g)
        EXPECT_EQ(world.groups[size_t(g)]->power_share, shares[size_t(g)])
            << world.groups[size_t(g)]->name;
}

}  // namespace
}  // namespace kestrova
