#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/headless_game.h"
#include "app/scripted_player.h"
#include "app/tournament.h"
#include "map/map_raster.h"
#include "platform/image_file.h"
#include "simulation/command.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

// Every country gets a small square somewhere on a map of the game's size.
MapRaster grid_map() {
    const int W = 1160, H = 740;
    std::vector<uint8_t> frontier(size_t(W) * H, 1);
    for (int i = 2; i <= 158; ++i) {
        const int cx = 20 + (i * 97) % 1120, cy = 20 + (i * 61) % 700;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) frontier[size_t(y) * W + size_t(x)] = uint8_t(i);
    }
    return MapRaster(W, H, std::move(frontier), {});
}

const MapRaster& shared_map() {
    static const MapRaster map = grid_map();
    return map;
}

TournamentPlay play_of(int years, std::optional<uint8_t> player = std::nullopt,
                       const std::string& strategy = "strike-weakest") {
    TournamentPlay play;
    play.map = &shared_map();
    play.years = years;
    play.player_group = player;
    if (player)
        play.make_player = [strategy](uint8_t group, Giver by) {
            return make_strategy(strategy, group, by);
        };
    return play;
}

TEST(WilsonIntervalTest, KnownIntervals) {
    struct Case {
        uint64_t won, games;
        double low, high;
    };
    // Worked out from the score interval's formula with z = 1.96.
    const Case cases[] = {
        {0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0},
        {1, 400, 0.00044, 0.01400}, {200, 400, 0.4512, 0.5488}, {0, 0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const Interval i = wilson_interval(c.won, c.games);
        EXPECT_NEAR(i.low, c.low, 5e-5) << c.won << " of " << c.games;
        EXPECT_NEAR(i.high, c.high, 5e-5) << c.won << " of " << c.games;
    }
}

TEST(ShardTest, EveryGameInExactlyOneShard) {
    for (const uint32_t first : {1u, 4294967290u})
        for (uint32_t m = 1; m <= 7; ++m) {
            std::multiset<uint32_t> all;
            for (uint32_t k = 1; k <= m; ++k)
                for (const uint32_t g : shard_games(first, 6, k, m)) all.insert(g);
            ASSERT_EQ(all.size(), 6u) << m;
            for (uint32_t g = 0; g < 6; ++g) EXPECT_EQ(all.count(first + g), 1u) << m;
        }
    EXPECT_EQ(shard_games(1, 10, 2, 4), (std::vector<uint32_t>{2, 6, 10}));
    EXPECT_TRUE(shard_games(1, 10, 0, 4).empty());
    EXPECT_TRUE(shard_games(1, 10, 5, 4).empty());
}

// A computer-led tournament game is the game kestrova-sim plays: the same
// number, the same days, the same shares.
TEST(TournamentGameTest, IsTheHeadlessGameOfItsNumber) {
    const GameResult result = play_tournament_game(play_of(1), 7);
    HeadlessGame game(7);
    game.use_map(shared_map());
    game.warp();
    game.start();
    ASSERT_EQ(game.play(365, 1), 365);
    ASSERT_EQ(result.shares.size(), size_t(game.world.today.last_group) + 1);
    float best = -1;
    for (size_t g = 0; g < result.shares.size(); ++g) {
        ASSERT_TRUE(result.shares[g]);
        EXPECT_EQ(*result.shares[g], game.world.groups[g]->power_share) << g;
        best = std::max(best, *result.shares[g]);
    }
    EXPECT_EQ(result.game, 7u);
    EXPECT_EQ(result.end, GameEnd::time);
    EXPECT_EQ(result.days, 365);
    EXPECT_EQ(result.date, "2067-01-01");
    // The largest share wins, the lowest index among equals.
    const auto first_best = std::find(result.shares.begin(), result.shares.end(), best);
    EXPECT_EQ(result.winner, first_best - result.shares.begin());
}

TEST(TournamentGameTest, TheSameWhateverTheThreadsAndTheSplit) {
    // Four years: the first year or so of two numbers can play alike.
    for (const auto& play : {play_of(4), play_of(4, 3)}) {
        const std::vector<uint32_t> games = {1, 2, 3, 4, 5, 6, 7, 8};
        const auto alone = play_tournament_games(play, games, 1);
        EXPECT_EQ(play_tournament_games(play, games, 4), alone);
        EXPECT_EQ(play_tournament_games(play, games, 8), alone);
        std::vector<GameResult> split;
        for (uint32_t k = 1; k <= 3; ++k) {
            const auto shard = shard_games(1, 8, k, 3);
            const auto part = play_tournament_games(play, shard, 2);
            split.insert(split.end(), part.begin(), part.end());
        }
        std::sort(split.begin(), split.end(),
                  [](const GameResult& a, const GameResult& b) { return a.game < b.game; });
        EXPECT_EQ(split, alone);
        // Numbers make the games: not all alike.
        EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [&](const GameResult& r) {
            return r.shares != alone[0].shares;
        }));
    }
}

// The player's group is played by the strategy, not the computer: the
// same game with an idle player and with the strategy come apart.
TEST(TournamentGameTest, TheStrategyPlaysThePlayersGroup) {
    const GameResult computer = play_tournament_game(play_of(2), 5);
    const GameResult idle = play_tournament_game(play_of(2, 3, "idle"), 5);
    const GameResult striking = play_tournament_game(play_of(2, 3), 5);
    EXPECT_NE(computer.shares, idle.shares);
    EXPECT_NE(idle.shares, striking.shares);
}

// On the real map, game 2 with White Nationalists crippled by the strategy
// ends within ten years: the Socialist Group takes the whole world.
TEST(TournamentGameTest, AConquestEndsTheGameAndWinsIt) {
    HeadlessGame probe;
    std::string error;
    auto raster = load_grey_raster(KESTROVA_SOURCE_DATA "/qvs/frontier.tif",
                                   probe.world.today.map_width, probe.world.today.map_height,
                                   error);
    ASSERT_TRUE(raster) << error;
    const MapRaster map(raster->width, raster->height, std::move(raster->pixels), {});
    TournamentPlay play = play_of(10, 1);
    play.map = &map;
    play.level = 2;
    const GameResult result = play_tournament_game(play, 2);
    EXPECT_EQ(result.end, GameEnd::conquest);
    EXPECT_LT(result.days, 3650);
    EXPECT_EQ(result.winner, 8);
    // The shares are the day's own: the conqueror's is the largest.
    for (size_t g = 0; g < result.shares.size(); ++g) {
        if (result.shares[g] && int(g) != result.winner) {
            EXPECT_LT(*result.shares[g], *result.shares[size_t(result.winner)]) << g;
        }
    }
}

class StrikeWeakestTest : public ::testing::Test {
protected:
    StrikeWeakestTest() {
        world.today.day_of_month = 1;
        tiny.world.groups[TinyWorld::hawk]->player = 1;
    }
    using TinyWorld = testing::TinyWorld;

    // A country whose power figure grows with its infantry.
    Country& add(const std::string& name, uint8_t group, float x, int32_t infantry) {
        Country& c = tiny.add(name, group, x, 100);
        c.set_infantry(infantry);
        c.set_tank(10);
        return c;
    }

    TinyWorld tiny;
    World& world = tiny.world;
    const Giver player = Giver::player(1);
};

TEST_F(StrikeWeakestTest, SendsHalfTheStrongestArmyAtTheWeakestOfTheNearestEnemies) {
    add("Small", TinyWorld::hawk, 100, 1000);
    Country& big = add("Big", TinyWorld::hawk, 110, 90000);
    add("Friend", TinyWorld::calm, 112, 1);  // friendly: never a target
    add("Near", TinyWorld::dove, 120, 5000);
    Country& weak = add("Weak", TinyWorld::dove, 130, 2000);
    add("Mid", TinyWorld::dove, 140, 8000);
    add("Far", TinyWorld::dove, 150, 9000);
    add("Farther", TinyWorld::dove, 160, 7000);
    add("Farthest", TinyWorld::dove, 900, 10);  // the weakest, but not a neighbour
    Country& fought = add("Fought", TinyWorld::dove, 125, 100);
    Country& third = add("Third", TinyWorld::calm, 500, 1);
    fought.war = 1;
    fought.attacker[0] = &third;  // another party's war: passed over

    const auto order = strike_weakest_order(world, TinyWorld::hawk, player);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->by, player);
    const SendTroops expected{big.id, weak.id, Army{45000, 5, 0, 0, 0, 0, 0}};
    EXPECT_EQ(std::get<SendTroops>(order->command), expected);

    // Given through execute() as the player: carried out and recorded.
    auto strategy = make_strategy("strike-weakest", TinyWorld::hawk, player);
    strategy->give_orders(world);
    ASSERT_EQ(world.record.entries().size(), 1u);
    EXPECT_EQ(world.record.entries()[0].order, *order);
    EXPECT_EQ(world.record.entries()[0].refusal, Refusal::none);
    EXPECT_EQ(big.infantry, 45000);

    // The wave under way to the weakest: the next weakest of the nearest.
    const auto next = strike_weakest_order(world, TinyWorld::hawk, player);
    ASSERT_TRUE(next);
    EXPECT_EQ(std::get<SendTroops>(next->command).to, tiny.world.countries[5]->id);  // Near
}

TEST_F(StrikeWeakestTest, OnlyOnTheFirstOfTheMonthAndOnlyWithCountries) {
    add("Big", TinyWorld::hawk, 110, 90000);
    add("Near", TinyWorld::dove, 120, 5000);
    EXPECT_TRUE(strike_weakest_order(world, TinyWorld::hawk, player));
    world.today.day_of_month = 2;
    EXPECT_FALSE(strike_weakest_order(world, TinyWorld::hawk, player));
    world.today.day_of_month = 1;
    EXPECT_FALSE(strike_weakest_order(world, TinyWorld::calm, player));  // holds nothing
    // Idle gives nothing at all.
    make_strategy("idle", TinyWorld::hawk, player)->give_orders(world);
    EXPECT_TRUE(world.record.entries().empty());
}

}  // namespace
}  // namespace kestrova
